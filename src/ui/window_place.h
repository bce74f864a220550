#pragma once

class QWidget;

namespace kavro {

// Moves a window so that it stands in the middle of the usable area of its screen (the screen
// without the desktop's panels), its top left corner never off that area. Done before the window
// is shown, it opens there.
void CentreOnScreen(QWidget& window);

} // namespace kavro
