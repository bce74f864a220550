#include "ui/main/main_form.h"

#include "commands/catalogue_commands.h"
#include "catalog/core/ordering.h"
#include "catalog/settings/setup.h"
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
    QMenu* File2 = menuBar()->addMenu("File");
    File2->setObjectName("File2");
    Setup1 = Item(File2, "Setup1", "&Setup", Qt::ALT | Qt::Key_S);
    Exit1 = Item(File2, "Exit1", "Izlez", Qt::ALT | Qt::Key_F4);

    QMenu* File1 = menuBar()->addMenu("&DataBase");
    File1->setObjectName("File1");
    NewDB = Item(File1, "NewDB", "&New");
    LoadDB = Item(File1, "LoadDB", "&Open", Qt::Key_F5);
    SaveAllList1 = Item(File1, "SaveAllList1", "&Save", Qt::Key_F4);
    Play1 = Item(File1, "Play1", "&Play Track(s)", Qt::Key_F9);
    QMenu* Sort = File1->addMenu("S&ort");
    Sort->setObjectName("Sort");
    byBand1 = Item(Sort, "byBand1", "Sort by &Artist", Qt::CTRL | Qt::Key_F1);
    bySong1 = Item(Sort, "bySong1", "Sort by &Album && Track", Qt::CTRL | Qt::Key_F2);
    byCD1 = Item(Sort, "byCD1", "Sort by &CD", Qt::CTRL | Qt::Key_F3);
    byTime1 = Item(Sort, "byTime1", "Sort by Play &Time", Qt::CTRL | Qt::Key_F4);
    ReversedSort = Item(Sort, "ReversedSort", "Reversed", Qt::CTRL | Qt::Key_F10);
    for (QAction* action : {byBand1, bySong1, byCD1, byTime1, ReversedSort})
        action->setCheckable(true);
    ImportCDTracks1 = Item(File1, "ImportCDTracks1", "                   ", Qt::Key_F12);
    SetSize1 = Item(File1, "SetSize1", "Set Tracks Si&zes && Play Time", Qt::Key_F11);

    QMenu* Selection1 = menuBar()->addMenu("Vas  izbor");
    Selection1->setObjectName("Selection1");
    New2 = Item(Selection1, "New2", "&New");
    Open1 = Item(Selection1, "Open1", "&Open", Qt::Key_F3);
    Save2 = Item(Selection1, "Save2", "&Save", Qt::Key_F2);
    PlayfromCD1 = Item(Selection1, "PlayfromCD1", "Play (Internal Player)", Qt::ALT | Qt::Key_P);
    PlayExternal1 =
        Item(Selection1, "PlayExternal1", "Play (External Player)", Qt::ALT | Qt::Key_E);
    CopytoDisk1 = Item(Selection1, "CopytoDisk1", "&Copy to Disk", Qt::ALT | Qt::Key_C);
    SavePlayList1 = Item(Selection1, "SavePlayList1", "Create PlayList (&CD Paths)");
    savePlayListfromHD1 = Item(Selection1, "savePlayListfromHD1", "Create PlayList (&HD Paths)");

    QMenu* Help1 = menuBar()->addMenu("Pomos");
    Help1->setObjectName("Help1");
    Context1 = Item(Help1, "Context1", "&Context", Qt::Key_F1);
    About1 = Item(Help1, "About1", "&About");

    connect(Setup1, &QAction::triggered, this, [this] { Setup1Click(state_, dialogs_); });
    connect(Exit1, &QAction::triggered, this, &TMainForm::Exit1Click);
    connect(NewDB, &QAction::triggered, this, [this] { NewDBClick(state_); });
    connect(LoadDB, &QAction::triggered, this, [this] { LoadDBClick(state_); });
    connect(SaveAllList1, &QAction::triggered, this, [this] { SaveAllList1Click(state_); });
    connect(byBand1, &QAction::triggered, this, [this] { SortCatalogue(state_, ByArtist); });
    connect(bySong1, &QAction::triggered, this, [this] { SortCatalogue(state_, ByAlbumTrack); });
    connect(byCD1, &QAction::triggered, this, [this] { SortCatalogue(state_, ByCD); });
    connect(byTime1, &QAction::triggered, this, [this] { SortCatalogue(state_, ByPlayTime); });
    connect(ReversedSort, &QAction::triggered, this, [this] { ReversedSortClick(state_); });
    connect(SetSize1, &QAction::triggered, this,
            [this] { SetSizesAndTimes(state_, playerRow_->mp3player(), dialogs_); });
    connect(ImportCDTracks1, &QAction::triggered, this, [this] {
        ImportCDTracks1Click(state_, dialogs_, playerRow_->mp3player(), importMemory_);
    });
    connect(New2, &QAction::triggered, this, [this] { New1Click(state_); });
    connect(Open1, &QAction::triggered, this, [this] { Load1Click(state_); });
    connect(Save2, &QAction::triggered, this, [this] { Save1Click(state_); });
    connect(Play1, &QAction::triggered, this, [this] { playerRow_->Play1Click(); });
    connect(PlayfromCD1, &QAction::triggered, this, [this] { playerRow_->PlayfromCD1Click(); });
    connect(PlayExternal1, &QAction::triggered, this, [this] { PlayExternal1Click(state_); });
    connect(CopytoDisk1, &QAction::triggered, this, [this] { CopytoDisk1Click(state_, dialogs_); });
    connect(SavePlayList1, &QAction::triggered, this, [this] { CreatePlayList1Click(state_); });
    connect(savePlayListfromHD1, &QAction::triggered, this,
            [this] { savePlayListfromHD1Click(state_); });
    connect(Context1, &QAction::triggered, this, &TMainForm::Context1Click);
    connect(About1, &QAction::triggered, this, &TMainForm::About1Click);
}

} // namespace kavro
