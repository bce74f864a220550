#pragma once

#include <QString>

class QSplitter;
class QWidget;

namespace kavro {

class TTabListBox;

// The main window's size and place, the divider between the lists and the lists' column widths,
// kept from one run to the next in the user's state folder. KAVRO.INI holds the catalogue's
// settings only.

// $XDG_STATE_HOME/kavro/window.ini, or ~/.local/state/kavro/window.ini without XDG_STATE_HOME.
// A window.ini that earlier versions kept in the settings folder is moved there first.
QString WindowLayoutFile();

// Before the window is shown: its remembered size and place. Without any the window keeps the
// design size and stays centred.
void RestoreWindowPlace(QWidget& window, const QString& file);

// The two lists side by side and the divider between them.
struct ListsLayout {
    QSplitter& divider;
    TTabListBox& catalogue;
    TTabListBox& selection;
};

// Once the window is shown and laid out: the remembered divider and column widths. Missing or
// damaged values leave the design layout as it is.
void RestoreListLayout(const ListsLayout& lists, const QString& file);

// Writes all of it; a file that cannot be written is left, the layout is only a convenience.
void SaveWindowLayout(const QWidget& window, const ListsLayout& lists, const QString& file);

} // namespace kavro
