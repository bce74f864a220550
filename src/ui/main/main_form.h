#pragma once

#include "catalog/core/app_state.h"
#include "catalog/settings/startup.h"
#include "import/import_tracks.h"
#include "ui/dialogs/qt_user_dialogs.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>

#include "ui/dialogs/splash_screen.h"
#include "ui/main/keyboard_regions.h"
#include "ui/tools/duplicates_window.h"

#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QKeyEvent;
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
    // Runs the window's set-up with the program's command-line arguments. The user is asked
    // through real dialogs unless other dialogs are given.
    explicit TMainForm(std::vector<std::string> arguments, WindowDialogs* dialogs = nullptr,
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    AppState& state() { return state_; }
    // What the command line named, as the set-up found it.
    const StartFiles& startFiles() const { return startFiles_; }
    WindowDialogs& dialogs() { return dialogs_; }

    void fitToClient();
    // The selection's header and the totals lines follow the lists.
    void alignToLists();
    // Once the window is shown and laid out: the divider and column widths kept in the layout
    // file (window_layout.h).
    void restoreListLayout(const QString& file);
    void saveWindowLayout(const QString& file) const;
    void ShowSplash(); // the start-up splash, closed by its timer
    // Shows the window, unminimised, above the others and with the keyboard focus.
    void bringToFront();
    // Files handed to the running window (a later start of the program, the desktop), each
    // opened as a catalogue or, a *.m3c, as the selection, with the questions about unsaved
    // changes; after any dialog the window has open.
    void OpenGivenFiles(const std::vector<std::string>& files);
    TSplashScreen* splash() const { return splash_; }
    // At the first start, with no settings file anywhere, opens the setup once the splash has
    // gone, so that the first thing the user meets is where to point the program.
    void OfferFirstSetup();

    void showContextHelp();
    void showAbout();

    CatalogueFilter& filter() { return *filter_; }
    DuplicateList& duplicates() { return *duplicates_; }
    TDuplicatesWindow* duplicatesWindow() const { return duplicatesWindow_; }
    void showDuplicates();
    // Makes the track the catalogue list's current and only selected row, in view; a filter
    // that hides it ends first.
    void showCatalogueTrack(const TSong* song);
    // The list a command of the focused list acts on: the focused one, or while a button has
    // the focus, the list that had it before.
    TTabListBox* actingList() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct MenuItem;
    static std::vector<MenuItem> menuItems();
    void buildControls(QWidget* client);
    void buildPlayerRow();
    void buildMenu();
    void showEvenLoudness(); // its check mark as the settings have it
    void buildAccess();
    bool accessKey(QWidget* focused, const QKeyEvent& key);
    void connectTools();
    void connectDrops();
    void showFiltered(bool active);
    TrackRows& shownCatalogue(); // the catalogue's rows as the list shows them
    bool holdsCatalogueTracks(const TTabListBox* list) const;
    void connectState();
    void startUp(const std::vector<std::string>& arguments);
    void shutDown();
    void showOrder(Order order, bool reversed);
    void openWhenUnblocked(const std::vector<std::string>& files);
    void fitNumberColumn();
    void keepSelectionReadable(); // after the user has moved the divider

    // Controls, by the names the commands use.
    QToolButton *SetupBtn, *ClearListBtn, *LoadListBtn, *SaveListBtn, *EditTrackBtn, *FindBtn;
    QComboBox* SortBy;
    TTabHeader *CatalogueHeader, *SelectionHeader;
    QSplitter* ListsSplitter;
    TTabListBox *all, *sel;
    TFilterBox* FilterBox; // above the catalogue list, while a filter is typed or shown
    QLabel *AllTotal, *Total;
    QFrame* PlayButtons;
    QToolButton *BtnPlay, *BtnPause, *btnStop, *btnPrev, *btnNext;
    TSlider *PositionSlider, *Volume;
    QLabel *PlayOfs, *PlayLen;
    QLineEdit* PlayingTrackName;
    // The menu items the window itself shows the state of.
    QAction *setupAction = nullptr, *sortByArtistAction = nullptr,
            *sortByAlbumTrackAction = nullptr, *sortByCDAction = nullptr,
            *sortByPlayTimeAction = nullptr, *reversedSortAction = nullptr,
            *evenLoudnessAction = nullptr;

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
    KeyboardRegions regions_;
    QPointer<TTabListBox> lastList_;
};

} // namespace kavro
