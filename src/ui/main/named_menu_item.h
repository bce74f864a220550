#pragma once

class QAction;
class QString;

namespace kavro {

// Gives a menu item a name for screen readers other than its caption, for an item whose
// caption shows as blanks; everything else a screen reader reads and does with it stays the
// item's own.
void SetAccessibleName(QAction* action, const QString& name);

} // namespace kavro
