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
#include "ui/main/player_row.h"

#include <QMenuBar>

namespace kavro {
namespace {

QAction* Item(QMenu* menu, const char* name, const char* caption, QKeySequence key = {}) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(name);
    action->setShortcut(key);
    // Shortcuts work whether or not the menu is open.
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

} // namespace

void TMainForm::buildMenu() {
    QMenu* fileMenu = menuBar()->addMenu("File");
    fileMenu->setObjectName("File2");
    setupAction = Item(fileMenu, "Setup1", "&Setup", Qt::ALT | Qt::Key_S);
    exitAction = Item(fileMenu, "Exit1", "Izlez", Qt::ALT | Qt::Key_F4);

    QMenu* databaseMenu = menuBar()->addMenu("&DataBase");
    databaseMenu->setObjectName("File1");
    newCatalogueAction = Item(databaseMenu, "NewDB", "&New");
    openCatalogueAction = Item(databaseMenu, "LoadDB", "&Open", Qt::Key_F5);
    saveCatalogueAction = Item(databaseMenu, "SaveAllList1", "&Save", Qt::Key_F4);
    playTracksAction = Item(databaseMenu, "Play1", "&Play Track(s)", Qt::Key_F9);
    QMenu* sortMenu = databaseMenu->addMenu("S&ort");
    sortMenu->setObjectName("Sort");
    sortByArtistAction = Item(sortMenu, "byBand1", "Sort by &Artist", Qt::CTRL | Qt::Key_F1);
    sortByAlbumTrackAction =
        Item(sortMenu, "bySong1", "Sort by &Album && Track", Qt::CTRL | Qt::Key_F2);
    sortByCDAction = Item(sortMenu, "byCD1", "Sort by &CD", Qt::CTRL | Qt::Key_F3);
    sortByPlayTimeAction = Item(sortMenu, "byTime1", "Sort by Play &Time", Qt::CTRL | Qt::Key_F4);
    reversedSortAction = Item(sortMenu, "ReversedSort", "Reversed", Qt::CTRL | Qt::Key_F10);
    for (QAction* action : {sortByArtistAction, sortByAlbumTrackAction, sortByCDAction,
                            sortByPlayTimeAction, reversedSortAction})
        action->setCheckable(true);
    importTracksAction = Item(databaseMenu, "ImportCDTracks1", "                   ", Qt::Key_F12);
    setSizesAndTimesAction =
        Item(databaseMenu, "SetSize1", "Set Tracks Si&zes && Play Time", Qt::Key_F11);

    QMenu* selectionMenu = menuBar()->addMenu("Vas  izbor");
    selectionMenu->setObjectName("Selection1");
    newSelectionAction = Item(selectionMenu, "New2", "&New");
    openSelectionAction = Item(selectionMenu, "Open1", "&Open", Qt::Key_F3);
    saveSelectionAction = Item(selectionMenu, "Save2", "&Save", Qt::Key_F2);
    playSelectionAction =
        Item(selectionMenu, "PlayfromCD1", "Play (Internal Player)", Qt::ALT | Qt::Key_P);
    playExternalAction =
        Item(selectionMenu, "PlayExternal1", "Play (External Player)", Qt::ALT | Qt::Key_E);
    copyToDiskAction = Item(selectionMenu, "CopytoDisk1", "&Copy to Disk", Qt::ALT | Qt::Key_C);
    playListCDPathsAction = Item(selectionMenu, "SavePlayList1", "Create PlayList (&CD Paths)");
    playListHDPathsAction =
        Item(selectionMenu, "savePlayListfromHD1", "Create PlayList (&HD Paths)");

    QMenu* helpMenu = menuBar()->addMenu("Pomos");
    helpMenu->setObjectName("Help1");
    contextHelpAction = Item(helpMenu, "Context1", "&Context", Qt::Key_F1);
    aboutAction = Item(helpMenu, "About1", "&About");

    connect(setupAction, &QAction::triggered, this, [this] { RunSetup(state_, dialogs_); });
    connect(exitAction, &QAction::triggered, this, &TMainForm::close);
    connect(newCatalogueAction, &QAction::triggered, this, [this] { NewCatalogue(state_); });
    connect(openCatalogueAction, &QAction::triggered, this, [this] { OpenCatalogue(state_); });
    connect(saveCatalogueAction, &QAction::triggered, this, [this] { SaveCatalogue(state_); });
    connect(sortByArtistAction, &QAction::triggered, this,
            [this] { SortCatalogue(state_, ByArtist); });
    connect(sortByAlbumTrackAction, &QAction::triggered, this,
            [this] { SortCatalogue(state_, ByAlbumTrack); });
    connect(sortByCDAction, &QAction::triggered, this, [this] { SortCatalogue(state_, ByCD); });
    connect(sortByPlayTimeAction, &QAction::triggered, this,
            [this] { SortCatalogue(state_, ByPlayTime); });
    connect(reversedSortAction, &QAction::triggered, this, [this] { ReverseOrder(state_); });
    connect(setSizesAndTimesAction, &QAction::triggered, this,
            [this] { SetSizesAndTimes(state_, playerRow_->player(), dialogs_); });
    connect(importTracksAction, &QAction::triggered, this,
            [this] { ImportNewTracks(state_, dialogs_, playerRow_->player(), importMemory_); });
    connect(newSelectionAction, &QAction::triggered, this, [this] { NewSelection(state_); });
    connect(openSelectionAction, &QAction::triggered, this, [this] { OpenSelection(state_); });
    connect(saveSelectionAction, &QAction::triggered, this, [this] { SaveSelection(state_); });
    connect(playTracksAction, &QAction::triggered, this, [this] { playerRow_->play(); });
    connect(playSelectionAction, &QAction::triggered, this,
            [this] { playerRow_->playSelection(); });
    connect(playExternalAction, &QAction::triggered, this,
            [this] { PlayInExternalPlayer(state_); });
    connect(copyToDiskAction, &QAction::triggered, this,
            [this] { CopySelectionToDisk(state_, dialogs_); });
    connect(playListCDPathsAction, &QAction::triggered, this,
            [this] { CreateCDPathPlayList(state_); });
    connect(playListHDPathsAction, &QAction::triggered, this,
            [this] { CreateHDPathPlayList(state_); });
    connect(contextHelpAction, &QAction::triggered, this, &TMainForm::showContextHelp);
    connect(aboutAction, &QAction::triggered, this, &TMainForm::showAbout);
}

} // namespace kavro
