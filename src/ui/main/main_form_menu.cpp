/*
 * Builds the window's menu bar from one table of rows. menuItems() gives the rows, and buildMenu()
 * walks them once, in order, making a menu when it first meets it and one action or separator for
 * each row. A triggered action calls its row's command with the window, and the command hands on
 * to a function or control outside this code. The commands reach for the player row, the filter
 * box and the catalogue watch only when they run, so those have to be in place before the user can
 * trigger them, but not while the menu is built.
 */
#include "ui/main/main_form.h"

#include "catalog/core/ordering.h"
#include "catalog/settings/setup.h"
#include "commands/catalogue_commands.h"
#include "import/import_scan.h"
#include "output/copy_to_disk.h"
#include "output/play_list.h"
#include "output/sizes_and_times.h"
#include "selection/selection_file.h"
#include "selection/selection_list.h"
#include "tools/catalogue_watch.h"
#include "tools/cd_insert.h"
#include "tools/csv_export.h"
#include "ui/main/player_row.h"
#include "ui/tools/filter_box.h"

#include <QMenuBar>

#include <map>
#include <vector>

namespace kavro {
namespace {

// A menu of the menu bar, or a menu inside another one.
struct MenuName {
    // Becomes the QMenu's object name; the user sees the title.
    const char* name;
    const char* title;
    // Null for a menu of the bar itself. Otherwise the menu this one opens from, which must have
    // had a row of its own earlier in the table.
    const MenuName* parent = nullptr;
};

// buildMenu() tells menus apart by the address of these objects, so there is one object for each
// menu and the rows refer to it. A second object with the same title would give a second menu. The
// order of these definitions has no effect on the bar: the rows decide it.
const MenuName FileMenu{"fileMenu", "File"};
const MenuName DatabaseMenu{"databaseMenu", "&DataBase"};
const MenuName SortMenu{"sortMenu", "S&ort", &DatabaseMenu};
const MenuName SelectionMenu{"selectionMenu", "Vas  izbor"};
const MenuName HelpMenu{"helpMenu", "Pomos"};
const MenuName ToolsMenu{"toolsMenu", "&Tools"};

} // namespace

// A menu item: the menu it is in, its object name, caption, shortcut and command. A row without
// a name is a separator.
struct TMainForm::MenuItem {
    // A reference, not a copy, because its address is the key under which buildMenu() finds the
    // menu already made.
    const MenuName& menu;
    // Object name of the action, by which other code can look it up: buildAccess() finds
    // "importTracksAction" this way, so renaming a row means changing such lookups too.
    const char* name = nullptr;
    // Read as Latin-1. One ampersand marks the access letter and a doubled one shows as a plain
    // ampersand, so "Sort by &Album && Track" reads "Sort by Album & Track".
    const char* caption = nullptr;
    // An empty sequence gives the item no shortcut. Two items must not share one: Qt would find
    // the key ambiguous and trigger neither.
    QKeySequence key{};
    // A plain function pointer, so the lambdas in the table can't capture anything and get the
    // window as their argument. A row with a name must have a command, as it is called without a
    // test for null.
    void (*command)(TMainForm&) = nullptr;
    // A pointer to member, so that the static table can name the window's field without having a
    // window; buildMenu() joins it to the actual one.
    QAction* TMainForm::*member = nullptr; // where the window keeps it to show its state
    const char* toolTip = nullptr;
};

// In the order the menus show them; a menu is added where its first item comes.
std::vector<TMainForm::MenuItem> TMainForm::menuItems() {
    // The first row, for example, puts "Setup" in the File menu with Alt+S, runs RunSetup and
    // keeps its action in setupAction. Fields left out at the end of a row take their defaults,
    // which is how a row of a menu alone becomes a separator. The commands can use private members
    // because they are written inside a member function.
    return {
        {FileMenu, "setupAction", "&Setup", Qt::ALT | Qt::Key_S,
         [](TMainForm& form) { RunSetup(form.state_, form.dialogs_); }, &TMainForm::setupAction},
        {FileMenu, "exitAction", "Izlez", Qt::ALT | Qt::Key_F4,
         [](TMainForm& form) { form.close(); }},

        {DatabaseMenu, "newCatalogueAction", "&New", QKeySequence(),
         [](TMainForm& form) { NewCatalogue(form.state_); }},
        {DatabaseMenu, "openCatalogueAction", "&Open", Qt::Key_F5,
         [](TMainForm& form) { OpenCatalogue(form.state_); }},
        {DatabaseMenu, "saveCatalogueAction", "&Save", Qt::Key_F4,
         [](TMainForm& form) { SaveCatalogue(form.state_); }},
        {DatabaseMenu, "playTracksAction", "&Play Track(s)", Qt::Key_F9,
         [](TMainForm& form) { form.playerRow_->play(); }},
        {SortMenu, "sortByArtistAction", "Sort by &Artist", Qt::CTRL | Qt::Key_F1,
         [](TMainForm& form) { SortCatalogue(form.state_, ByArtist); },
         &TMainForm::sortByArtistAction},
        {SortMenu, "sortByAlbumTrackAction", "Sort by &Album && Track", Qt::CTRL | Qt::Key_F2,
         [](TMainForm& form) { SortCatalogue(form.state_, ByAlbumTrack); },
         &TMainForm::sortByAlbumTrackAction},
        {SortMenu, "sortByCDAction", "Sort by &CD", Qt::CTRL | Qt::Key_F3,
         [](TMainForm& form) { SortCatalogue(form.state_, ByCD); }, &TMainForm::sortByCDAction},
        {SortMenu, "sortByPlayTimeAction", "Sort by Play &Time", Qt::CTRL | Qt::Key_F4,
         [](TMainForm& form) { SortCatalogue(form.state_, ByPlayTime); },
         &TMainForm::sortByPlayTimeAction},
        {SortMenu, "reversedSortAction", "Reversed", Qt::CTRL | Qt::Key_F10,
         [](TMainForm& form) { ReverseOrder(form.state_); }, &TMainForm::reversedSortAction},
        {DatabaseMenu, "importTracksAction", "                   ", Qt::Key_F12,
         [](TMainForm& form) {
             // The memory belongs to the window and not to the command, so a second import gets
             // the same object as the first.
             ImportNewTracks(form.state_, form.dialogs_, form.playerRow_->player(),
                             form.importMemory_);
         }},
        {DatabaseMenu, "setSizesAndTimesAction", "Set Tracks Si&zes && Play Time", Qt::Key_F11,
         [](TMainForm& form) {
             SetSizesAndTimes(form.state_, form.playerRow_->player(), form.dialogs_);
         }},

        {SelectionMenu, "newSelectionAction", "&New", QKeySequence(),
         [](TMainForm& form) { NewSelection(form.state_); }},
        {SelectionMenu, "openSelectionAction", "&Open", Qt::Key_F3,
         [](TMainForm& form) { OpenSelection(form.state_); }},
        {SelectionMenu, "saveSelectionAction", "&Save", Qt::Key_F2,
         [](TMainForm& form) { SaveSelection(form.state_); }},
        {SelectionMenu, "playSelectionAction", "Play (Internal Player)", Qt::ALT | Qt::Key_P,
         [](TMainForm& form) { form.playerRow_->playSelection(); }},
        {SelectionMenu, "playExternalAction", "Play (External Player)", Qt::ALT | Qt::Key_E,
         [](TMainForm& form) { PlayInExternalPlayer(form.state_); }},
        {SelectionMenu, "copyToDiskAction", "&Copy to Disk", Qt::ALT | Qt::Key_C,
         [](TMainForm& form) { CopySelectionToDisk(form.state_, form.dialogs_); }},
        {SelectionMenu, "playListCDPathsAction", "Create PlayList (&CD Paths)", QKeySequence(),
         [](TMainForm& form) { CreateCDPathPlayList(form.state_); }},
        {SelectionMenu, "playListHDPathsAction", "Create PlayList (&HD Paths)", QKeySequence(),
         [](TMainForm& form) { CreateHDPathPlayList(form.state_); }},

        {HelpMenu, "contextHelpAction", "&Context", Qt::Key_F1,
         [](TMainForm& form) { form.showContextHelp(); }},
        {HelpMenu, "aboutAction", "&About", QKeySequence(),
         [](TMainForm& form) { form.showAbout(); }},

        {ToolsMenu, "filterAction", "&Filter Catalogue", Qt::CTRL | Qt::Key_L,
         [](TMainForm& form) { form.FilterBox->open(); }, nullptr,
         "Show only the catalogue tracks whose artist, album, track or CD holds every word "
         "typed"},
        {ToolsMenu, "findDuplicatesAction", "Find &Duplicates", Qt::CTRL | Qt::Key_D,
         [](TMainForm& form) { form.showDuplicates(); }, nullptr,
         "List the tracks that are probably one recording on different CDs"},
        {ToolsMenu},
        {ToolsMenu, "printInsertPdfAction", "Print CD &Insert (PDF)", Qt::CTRL | Qt::Key_P,
         [](TMainForm& form) { SaveInsertPdf(form.state_); }, nullptr,
         "Write the selection as a jewel case insert into a PDF file"},
        {ToolsMenu, "printInsertAction", "Print CD Insert (P&rinter)",
         Qt::CTRL | Qt::SHIFT | Qt::Key_P,
         [](TMainForm& form) { PrintInsert(form.state_, form.dialogs_); }, nullptr,
         "Print the selection as a jewel case insert on a printer"},
        {ToolsMenu},
        {ToolsMenu, "exportCatalogueAction", "Export &Catalogue as CSV", Qt::CTRL | Qt::Key_E,
         [](TMainForm& form) {
             // The songs come from the watch and not from shownCatalogue(), since the export is to
             // hold the whole catalogue and not just the rows a filter shows.
             ExportCsv(form.dialogs_, "Export Catalogue as CSV", form.watch_->songs());
         },
         nullptr, "Write every catalogue track, in the order shown, into a CSV file"},
        {ToolsMenu, "exportSelectionAction", "Export &Selection as CSV",
         Qt::CTRL | Qt::SHIFT | Qt::Key_E,
         [](TMainForm& form) {
             ExportCsv(form.dialogs_, "Export Selection as CSV", form.state_.sel.songs());
         },
         nullptr, "Write the selection's tracks, in their order, into a CSV file"},
    };
}

// Needs to run before buildAccess(), which looks up one of these actions by its name.
void TMainForm::buildMenu() {
    // Holds the menus made so far, for this run only; the menus themselves belong to the bar or to
    // their parent menu.
    std::map<const MenuName*, QMenu*> menus;
    for (const MenuItem& item : menuItems()) {
        // A reference into the map: a menu not met before reads as null here, and the assignment
        // below stores the new one for the rows that follow.
        QMenu*& menu = menus[&item.menu];
        if (!menu) {
            // A menu inside another one comes after the items of that one listed before it.
            const QString title = QString::fromLatin1(item.menu.title);
            // at() throws if the parent has not been made, so a row of the parent must come first.
            // The Sort rows follow "Play Track(s)", so the submenu stands right after that item
            // and above the import.
            menu = item.menu.parent ? menus.at(item.menu.parent)->addMenu(title)
                                    : menuBar()->addMenu(title);
            menu->setObjectName(item.menu.name);
        }
        // Tested after the menu is made, so a separator row too could be the first of its menu.
        if (!item.name) {
            menu->addSeparator();
            continue;
        }
        // The menu becomes the action's parent, which lets findChild() on the window reach it.
        QAction* action = menu->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(item.name);
        action->setShortcut(item.key);
        // Shortcuts work whether or not the menu is open.
        action->setShortcutContext(Qt::WindowShortcut);
        // Qt menus keep tool tips hidden unless told otherwise. The switch holds for the whole
        // menu, and an item without a tip of its own would then show its caption as one.
        if (item.toolTip) {
            action->setToolTip(QString::fromLatin1(item.toolTip));
            menu->setToolTipsVisible(true);
        }
        // Most rows leave this null; those that set it let the window change the item later, such
        // as its check mark.
        if (item.member)
            this->*item.member = action;
        // The command is copied into the lambda because the row belongs to a temporary vector that
        // is gone after the loop. Capturing the row by reference would leave the action with a
        // dangling one.
        connect(action, &QAction::triggered, this,
                [this, command = item.command] { command(*this); });
    }
    // Done after the loop, when the submenu is complete, so it takes in "Reversed" as well as the
    // four orders. Qt flips the mark of a checkable action itself on a trigger, before the command
    // runs, so the mark alone doesn't prove that the order changed.
    for (QAction* action : menus[&SortMenu]->actions())
        action->setCheckable(true);
}

} // namespace kavro
