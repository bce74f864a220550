#pragma once

#include "catalog/core/app_state.h"
#include "catalog/settings/startup.h"
#include "import/import_tracks.h"
#include "ui/dialogs/qt_user_dialogs.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>

#include "ui/dialogs/splash_screen.h"
#include "ui/tools/duplicates_window.h"

#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSplitter;
class QToolButton;

namespace kavro {

class CatalogueFilter;
class CatalogueWatch;
class DuplicateList;
class PlayerRow;
class TDuplicatesWindow;
class TFilterBox;
class TSlider;
class TSplashScreen;
class TTabHeader;
class TTabListBox;

// The program's main window: the catalogue on the left, the selection on the right, tool row,
// sort box, totals lines, player row and menu. It routes every event to the command that
// carries it out and holds none of their logic.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // Runs the window's set-up (FormCreate) with the program's command-line arguments. The
    // user is asked through real dialogs unless other dialogs are given.
    explicit TMainForm(std::vector<std::string> arguments, WindowDialogs* dialogs = nullptr,
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    AppState& state() { return state_; }
    // What the command line named, as FormCreate found it.
    const StartFiles& startFiles() const { return startFiles_; }
    WindowDialogs& dialogs() { return dialogs_; }

    // Controls, by the names the commands use.
    QToolButton *SetupBtn, *ClearListBtn, *LoadListBtn, *SaveListBtn, *EditTrackBtn, *FindBtn;
    QComboBox* SortBy;
    TTabHeader *Header1, *Header2;
    QSplitter* Panel1;
    TTabListBox *all, *sel;
    TFilterBox* FilterBox; // above the catalogue list, while a filter is typed or shown
    QLabel *AllTotal, *Total;
    QFrame* PlayButtons;
    QToolButton *BtnPlay, *BtnPause, *btnStop, *btnPrev, *btnNext;
    TSlider *Slider1, *Volume;
    QLabel *PlayOfs, *PlayLen;
    QLineEdit* PlayingTrackName;

    // Menu items.
    QAction *Setup1, *Exit1, *NewDB, *LoadDB, *SaveAllList1, *Play1, *byBand1, *bySong1, *byCD1,
        *byTime1, *ReversedSort, *ImportCDTracks1, *SetSize1, *New2, *Open1, *Save2, *PlayfromCD1,
        *PlayExternal1, *CopytoDisk1, *SavePlayList1, *savePlayListfromHD1, *Context1, *About1;
    // The tools' menu.
    QAction *Filter1, *FindDuplicates1, *PrintInsertPdf1, *PrintInsert1, *ExportCatalogue1,
        *ExportSelection1;

    void FormResize();
    void Splitter1Moved();
    void ShowSplash(); // the start-up splash, closed by its timer
    TSplashScreen* splash() const { return splash_; }
    // At the first start, with no settings file anywhere, opens the setup once the splash has
    // gone, so that the first thing the user meets is where to point the program.
    void OfferFirstSetup();

    void Exit1Click() { close(); }
    void Context1Click();
    void About1Click();

    CatalogueFilter& filter() { return *filter_; }
    DuplicateList& duplicates() { return *duplicates_; }
    TDuplicatesWindow* duplicatesWindow() const { return duplicatesWindow_; }
    void FindDuplicates1Click();
    // Makes the track the catalogue list's current and only selected row, in view; a filter
    // that hides it ends first.
    void showCatalogueTrack(const TSong* song);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(QWidget* client);
    void buildPlayerRow();
    void buildMenu();
    void buildToolsMenu();
    void connectTools();
    void connectDrops();
    void showFiltered(bool active);
    TrackRows& shownCatalogue(); // the catalogue's rows as the list shows them
    bool holdsCatalogueTracks(const TTabListBox* list) const;
    void connectState();
    void FormCreate(const std::vector<std::string>& arguments);
    void FormDestroy();
    void showOrder(Order order, bool reversed);
    void fitNumberColumn();

    std::unique_ptr<QtUserDialogs> ownDialogs_;
    WindowDialogs& dialogs_;
    AppState state_{dialogs_};
    QWidget* client_ = nullptr;
    QPointer<TSplashScreen> splash_;
    PlayerRow* playerRow_ = nullptr;
    bool firstStart_ = false;
    StartFiles startFiles_;
    ImportMemory importMemory_; // the import's formats, for the program run
    CatalogueWatch* watch_ = nullptr;
    CatalogueFilter* filter_ = nullptr;
    DuplicateList* duplicates_ = nullptr;
    QPointer<TDuplicatesWindow> duplicatesWindow_;
};

} // namespace kavro
