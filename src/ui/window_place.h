#pragma once

class QString;
class QWidget;

namespace kavro {

// Moves a window so that it stands in the middle of the usable area of its screen (the screen
// without the desktop's panels), its top left corner never off that area. Done before the window
// is shown, it opens there.
void CentreOnScreen(QWidget& window);

// The width a window needs for a window manager's title bar to show its whole title beside the
// bar's icon and buttons, so that a narrow box's title is not cut short.
int TitleRoom(const QString& title);

} // namespace kavro
