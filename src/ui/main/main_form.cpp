/*
 * Builds the main window, joins its controls to the application state and lays them out again as
 * the window changes size. A click or key calls a command on state_, and the signals and list
 * models of the state bring the title, totals, order marks and rows up to date. The constructor
 * builds the controls, then the menu and the connections, and runs startUp last. An
 * application-wide event filter handles both the client area's resizes and the window's keys.
 * splash_ serves the start-up picture and the About box alike.
 */
#include "ui/main/main_form.h"

#include "catalog/core/catalogue_file.h"
#include "catalog/core/display_text.h"
#include "catalog/core/ordering.h"
#include "catalog/settings/startup.h"
#include "commands/catalogue_commands.h"
#include "commands/catalogue_editing.h"
#include "commands/catalogue_tracks.h"
#include "commands/given_files.h"
#include "platform/user_folders.h"
#include "player/mpeg_error.h"
#include "player/mpeg_player.h"
#include "selection/selection_drag.h"
#include "selection/selection_file.h"
#include "selection/selection_list.h"
#include "tools/catalogue_filter.h"
#include "ui/controls/picture_button.h"
#include "ui/controls/slider.h"
#include "ui/controls/tab_header.h"
#include "ui/controls/tab_list_box.h"
#include "ui/controls/totals_line.h"
#include "ui/dialogs/splash_screen.h"
#include "ui/main/pictures.h"
#include "ui/main/player_row.h"
#include "ui/main/window_layout.h"
#include "ui/tools/filter_box.h"
#include "ui/ui_scale.h"
#include "ui/window_place.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cmath>
#include <utility>

namespace kavro {
namespace {

// Design size of the client area alone; the constructor adds the menu bar's height to it.
constexpr int ClientWidth = 949;
constexpr int ClientHeight = 512;
// How often files handed to the window look again whether its dialog has closed.
constexpr int ModalWaitMs = 250;

QToolButton* PictureButton(QWidget* parent, const char* name, const QIcon& icon,
                           const char* toolTip) {
    auto* button = new TPictureButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(QString::fromLatin1(toolTip));
    return button;
}

QLabel* TotalsLine(QWidget* parent, const char* name) {
    auto* label = new TTotalsLine(parent);
    label->setObjectName(name);
    return label;
}

// The digits of the widest row number of a selection of `rows` rows (three at least).
int NumberDigits(int rows) {
    // 5 rows need one digit, raised to 3; 1000 rows give 4.
    return std::max(3, static_cast<int>(std::to_string(rows).size()));
}

} // namespace

// Uses the caller's dialogs when they are given and otherwise makes its own, so ownDialogs_ has to
// be initialised before dialogs_, which may refer to it.
TMainForm::TMainForm(std::vector<std::string> arguments, WindowDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), ownDialogs_(dialogs ? nullptr : std::make_unique<QtUserDialogs>(this)),
      dialogs_(dialogs ? *dialogs : *ownDialogs_) {
    setObjectName("MainForm");
    setWindowTitle(ProgramTitle);
    setFont(DesignFont(8));
    client_ = new QWidget(this);
    client_->setObjectName("ClientArea");
    setCentralWidget(client_);
    buildControls(client_);
    buildPlayerRow();
    buildMenu();
    buildAccess();
    // Takes the controls as pointers, so both steps that build them must have run.
    playerRow_ = new PlayerRow(*this, {BtnPlay, BtnPause, btnStop, btnPrev, btnNext, PositionSlider,
                                       Volume, PlayOfs, PlayLen, PlayingTrackName, all, sel});
    // connectState dereferences setupAction, which therefore has to exist by now.
    connectState();
    connectTools();
    // Sees the client area's resizes and every key before the focused control does.
    qApp->installEventFilter(this);
    resize(Scaled(ClientWidth), Scaled(ClientHeight) + menuBar()->sizeHint().height());
    CentreOnScreen(*this);
    setTabOrder(all, sel);
    setTabOrder(sel, SortBy);
    setTabOrder(SortBy, FilterBox);
    setTabOrder(FilterBox, all);
    startUp(arguments);
}

TMainForm::~TMainForm() {
    // Done in the destructor's body, while the models, the player row and the child widgets still
    // exist.
    shutDown();
}

void TMainForm::buildControls(QWidget* client) {
    SetupBtn = PictureButton(client, "SetupBtn", Picture(PictureId::Setup), "Setup");
    ClearListBtn = PictureButton(client, "ClearListBtn", Picture(PictureId::ClearList),
                                 "OBRISI IZBOR         ");
    LoadListBtn =
        PictureButton(client, "LoadListBtn", Picture(PictureId::LoadList), "OTVORI LISTA IZBORI");
    SaveListBtn =
        PictureButton(client, "SaveListBtn", Picture(PictureId::SaveList), "SNIMI IZBOR        ");
    EditTrackBtn =
        PictureButton(client, "EditTrackBtn", Picture(PictureId::EditTrack), "Editiranje     ");
    FindBtn = PictureButton(client, "FindBtn", Picture(PictureId::Find), "NAJDI PESNA!");
    Place(SetupBtn, 10, 0, 27, 25);
    Place(ClearListBtn, 44, 0, 27, 25);
    Place(LoadListBtn, 72, 0, 27, 25);
    Place(SaveListBtn, 100, 0, 27, 25);
    Place(EditTrackBtn, 136, 0, 27, 25);
    Place(FindBtn, 164, 0, 27, 25);

    SortBy = new QComboBox(client);
    SortBy->setObjectName("SortBy");
    SortBy->addItems(
        {"Sort by Artist", "Sort by Album & Track", "Sort by CD", "Sort by Play Time"});
    // Adding entries to an empty box selects the first; -1 clears that until an order is shown.
    SortBy->setCurrentIndex(-1);
    Place(SortBy, 320, 0, 217, 28);

    CatalogueHeader = new TTabHeader(client);
    CatalogueHeader->setObjectName("CatalogueHeader");
    CatalogueHeader->setSections({{"Album ", Scaled(236)},
                                  {"Pejac - Pesna", Scaled(467)},
                                  {"Time", Scaled(13)},
                                  {"CD", Scaled(17)}});
    Place(CatalogueHeader, 8, 35, 528, 25);
    // A click on a column orders the catalogue by it; the arrow shows the order and its direction.
    CatalogueHeader->setSectionsClickable(true);
    CatalogueHeader->setSortIndicatorShown(true);
    // No column carries the arrow until showOrder names one.
    CatalogueHeader->setSortIndicator(-1, Qt::AscendingOrder);
    SelectionHeader = new TTabHeader(client);
    SelectionHeader->setObjectName("SelectionHeader");
    SelectionHeader->setSections({{"#", Scaled(49)},
                                  {"Pejac. - Album - Pesna", Scaled(436)},
                                  {"Time", Scaled(63)},
                                  {"CD", Scaled(55)}});
    Place(SelectionHeader, 544, 35, 392, 25);

    ListsSplitter = new QSplitter(Qt::Horizontal, client);
    ListsSplitter->setObjectName("ListsSplitter");
    ListsSplitter->setHandleWidth(Scaled(9));
    ListsSplitter->setChildrenCollapsible(false);
    ListsSplitter->setOpaqueResize(false); // the lists follow once the divider is let go
    Place(ListsSplitter, 8, 59, 929, 361);
    all = new TTabListBox(ListsSplitter);
    all->setObjectName("all");
    all->SetMultiSelect(true);
    // The filter box stands above the catalogue's rows, inside the list, while it is in use.
    FilterBox = new TFilterBox(all);
    all->SetTopBar(FilterBox);
    sel = new TTabListBox(ListsSplitter);
    sel->setObjectName("sel");
    sel->SetMultiSelect(false);
    // The lists joined the splitter already as its children; adding them again fixes the catalogue
    // as index 0 and the selection as index 1, which the stretch factors and sizes below count on.
    ListsSplitter->addWidget(all);
    ListsSplitter->addWidget(sel);
    ListsSplitter->setStretchFactor(0, 0);
    ListsSplitter->setStretchFactor(1, 1);
    // 528 + 9 for the handle + 392 fill the splitter's 929 units.
    ListsSplitter->setSizes({Scaled(528), Scaled(392)});
    ListsSplitter->handle(1)->setCursor(Qt::SplitHCursor);
    all->setList(&state_.all);
    sel->setList(&state_.sel);
    all->SetHeader(CatalogueHeader);
    sel->SetHeader(SelectionHeader);

    AllTotal = TotalsLine(client, "AllTotal");
    Place(AllTotal, 8, 435, 529, 25);
    Total = TotalsLine(client, "Total");
    Place(Total, 546, 435, 391, 25);
}

void TMainForm::buildPlayerRow() {
    PlayButtons = new QFrame(client_);
    PlayButtons->setObjectName("PlayButtons");
    Place(PlayButtons, 6, 472, 931, 32);
    BtnPlay =
        PictureButton(PlayButtons, "BtnPlay", Picture(PictureId::Play), "Play Track or Selections");
    BtnPause = PictureButton(PlayButtons, "BtnPause", Picture(PictureId::Pause), "Pause Play");
    btnStop = PictureButton(PlayButtons, "btnStop", Picture(PictureId::Stop), "Stop Play");
    btnPrev =
        PictureButton(PlayButtons, "btnPrev", Picture(PictureId::Previous), "Play Prev Track");
    btnNext = PictureButton(PlayButtons, "btnNext", Picture(PictureId::Next), "Play Next Track");
    Place(BtnPlay, 8, 3, 27, 25);
    Place(BtnPause, 36, 3, 27, 25);
    Place(btnStop, 64, 3, 27, 25);
    Place(btnPrev, 92, 3, 27, 25);
    Place(btnNext, 120, 3, 27, 25);

    PositionSlider = new TSlider(PlayButtons);
    PositionSlider->setObjectName("PositionSlider");
    Place(PositionSlider, 154, 0, 143, 33);
    PositionSlider->SetMinValue(0);
    PositionSlider->SetMaxValue(100);
    PositionSlider->SetIncrement(10);
    PositionSlider->SetValue(0);
    PositionSlider->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key

    // Makes a sunken box with a label filling it and returns the label, since PlayerRow is handed
    // the text and not the box.
    auto timeBox = [this](const char* panel, const char* label, int left, int width) {
        auto* box = new QFrame(PlayButtons);
        box->setObjectName(panel);
        box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Place(box, left, 3, width, 24);
        auto* text = new QLabel("00:00", box);
        text->setObjectName(label);
        text->setAlignment(Qt::AlignCenter);
        // The box must have its frame style and size by now, as contentsRect is what the border
        // leaves free.
        text->setGeometry(box->contentsRect());
        return text;
    };
    PlayOfs = timeBox("PlayOfsBox", "PlayOfs", 299, 70);
    PlayLen = timeBox("PlayLenBox", "PlayLen", 375, 73);

    Volume = new TSlider(PlayButtons);
    Volume->setObjectName("Volume");
    Place(Volume, 456, 0, 73, 33);
    Volume->SetMinValue(0);
    Volume->SetMaxValue(100);
    Volume->SetIncrement(20);
    Volume->SetValue(0);
    Volume->setFocusPolicy(Qt::ClickFocus);

    PlayingTrackName = new QLineEdit(PlayButtons);
    PlayingTrackName->setObjectName("PlayingTrackName");
    PlayingTrackName->setReadOnly(true);
    PlayingTrackName->setFocusPolicy(Qt::NoFocus);
    PlayingTrackName->setBackgroundRole(QPalette::Button);
    PlayingTrackName->setAutoFillBackground(true);
    QPalette palette = PlayingTrackName->palette();
    // A line edit paints its field with Base; the button colour makes this read-only one look like
    // part of the panel.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    PlayingTrackName->setPalette(palette);
    Place(PlayingTrackName, 536, 2, 385, 28);
}

void TMainForm::connectState() {
    connect(&state_, &AppState::titleChanged, this,
            [this](const std::string& title) { setWindowTitle(DisplayText(title)); });
    // While the filter is active the line is left as it is, so a new total of the whole catalogue
    // does not overwrite what stands there.
    connect(&state_, &AppState::allTotalChanged, this, [this](const std::string& text) {
        if (!filter_->active())
            AllTotal->setText(DisplayText(text));
    });
    connect(&state_, &AppState::selTotalChanged, this, [this](const std::string& text, bool red) {
        Total->setText(DisplayText(text));
        QPalette palette = Total->palette();
        palette.setColor(QPalette::WindowText, red ? QColor(255, 0, 0) : QColor(0, 0, 0));
        Total->setPalette(palette);
    });
    // The two handlers below only ask the state for an order; the marks in the menu, the box and
    // the header are set when orderShown is emitted.
    connect(&state_, &AppState::orderShown, this, &TMainForm::showOrder);
    connect(CatalogueHeader, &QHeaderView::sectionClicked, this,
            [this](int column) { SortByColumn(state_, column); });
    // activated comes only from the user, so showOrder can set the box without starting another
    // sort.
    connect(SortBy, &QComboBox::activated, this,
            [this](int entry) { SortByBoxEntry(state_, entry); });
    connect(ListsSplitter, &QSplitter::splitterMoved, this, &TMainForm::keepSelectionReadable);
    connect(&state_.sel, &QAbstractItemModel::modelReset, this, &TMainForm::fitNumberColumn);
    connect(&state_.sel, &QAbstractItemModel::rowsInserted, this,
            [this](auto, int first, int last) {
                // rowsInserted arrives with the new rows already counted, so the old count is
                // found by subtracting them. Going from 999 to 1000 rows changes 3 digits to 4 and
                // refits the column; going from 5 to 6 stays at 3 and saves the measuring.
                const int count = state_.sel.count();
                if (NumberDigits(count) != NumberDigits(count - (last - first + 1)))
                    fitNumberColumn();
            });

    connectDrops();
    // shownCatalogue() is asked at each action and not once here, so the command works on the list
    // shown at that moment.
    connect(all, &QAbstractItemView::doubleClicked, this,
            [this] { EditCurrentRow(state_, shownCatalogue(), dialogs_); });
    connect(sel, &QAbstractItemView::doubleClicked, this,
            [this] { EditCurrentRow(state_, state_.sel, dialogs_); });
    connect(EditTrackBtn, &QToolButton::clicked, this, [this] {
        // When neither list is the acting one, EditFocusedRow is given null.
        const TTabListBox* list = actingList();
        EditFocusedRow(state_,
                       list == all   ? &shownCatalogue()
                       : list == sel ? &state_.sel
                                     : nullptr,
                       dialogs_);
    });
    connect(FindBtn, &QToolButton::clicked, this, [this] { FindTrack(state_, shownCatalogue()); });
    connect(ClearListBtn, &QToolButton::clicked, this, [this] { NewSelection(state_); });
    connect(LoadListBtn, &QToolButton::clicked, this, [this] { OpenSelection(state_); });
    connect(SaveListBtn, &QToolButton::clicked, this, [this] { SaveSelection(state_); });
    // The Setup button is its menu item's: it runs the item and is greyed while the item is.
    connect(SetupBtn, &QToolButton::clicked, setupAction, &QAction::trigger);
    connect(setupAction, &QAction::enabledChanged, SetupBtn, &QToolButton::setEnabled);
    // enabledChanged reports only later changes, so the present state is copied once.
    SetupBtn->setEnabled(setupAction->isEnabled());
}

// Sets all the marks from one order, so the old check is cleared as the new one is set and the
// arrow moves with them.
void TMainForm::showOrder(Order order, bool reversed) {
    sortByArtistAction->setChecked(order == ByArtist);
    sortByAlbumTrackAction->setChecked(order == ByAlbumTrack);
    sortByCDAction->setChecked(order == ByCD);
    sortByPlayTimeAction->setChecked(order == ByPlayTime);
    reversedSortAction->setChecked(reversed);
    SortBy->setCurrentIndex(SortBoxEntry(order));
    CatalogueHeader->setSortIndicator(OrderColumn(order),
                                      reversed ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TMainForm::startUp(const std::vector<std::string>& arguments) {
    // The source paths start empty, and stay so when the decoder fails to load, because the return
    // below comes before any settings are read.
    for (std::string& path : state_.settings.SourcePaths)
        path.clear();
    if (const std::optional<TMPEGError> error = playerRow_->player().TryLoadDLL()) {
        // Without the decoder the rest of the set-up is skipped; the program runs empty.
        dialogs_.errorBox(error->what());
        return;
    }
    sel->FitRowsToFont();
    all->FitRowsToFont();
    state_.clearSelectionChanged();
    // Only shows the first entry: setCurrentIndex does not emit activated, so nothing is sorted
    // here.
    SortBy->setCurrentIndex(0);
    // The files are settled first, as ReadStartSettings takes their list. Its answer waits in
    // firstStart_ until OfferFirstSetup.
    startFiles_ = FilesToOpen(state_.configuration, arguments, CurrentFolder());
    firstStart_ = ReadStartSettings(state_, startFiles_);
    NewSelection(state_);
    playerRow_->ReadVolume();
}

void TMainForm::shutDown() {
    // A failed unload is reported but does not stop the lists from being emptied.
    if (const std::optional<TMPEGError> error = playerRow_->player().TryUnloadDLL())
        dialogs_.errorBox(error->what());
    state_.sel.clear();
    ClearCatalogue(state_);
}

// When AskSaveChanges answers false the event is ignored, which keeps the window open.
void TMainForm::closeEvent(QCloseEvent* event) {
    // Nothing unsaved is lost by closing.
    if (AskSaveChanges(state_))
        event->accept();
    else
        event->ignore();
}

void TMainForm::fitToClient() {
    // The space between the top buttons and the headers, 35 - 0 - 25 = 10 in the design, is used
    // again between the rows below.
    const int gap = CatalogueHeader->y() - SetupBtn->y() - SetupBtn->height();
    const int clientWidth = client_->width();
    const int clientHeight = client_->height();
    // The rows are placed from the bottom up, each from the one beneath it. At the design height
    // of 512 the player row goes to 512 - 32 - 10 = 470, the totals to 470 - 25 - 10 = 435, and
    // the splitter gets a height of 435 - 10 - 59 = 366.
    PlayButtons->move(PlayButtons->x(), clientHeight - PlayButtons->height() - gap);
    const int totalTop = PlayButtons->y() - Total->height() - gap;
    ListsSplitter->setGeometry(ListsSplitter->x(), ListsSplitter->y(),
                               clientWidth - 2 * ListsSplitter->x(),
                               totalTop - gap - ListsSplitter->y());
    // The catalogue list keeps its width; the selection list takes the rest.
    const int allWidth = all->width();
    const int handle = ListsSplitter->handleWidth();
    // With the splitter 933 wide and the catalogue 528, the selection gets 933 - 528 - 9 = 396;
    // max keeps a narrow window from asking for a negative size.
    ListsSplitter->setSizes({allWidth, std::max(0, ListsSplitter->width() - allWidth - handle)});
    AllTotal->move(AllTotal->x(), PlayButtons->y() - AllTotal->height() - gap);
    Total->move(Total->x(), totalTop);
    // Comes after setSizes, because it reads the lists' new positions, and before the lines below,
    // which read the new right edge of Total.
    alignToLists();
    PlayButtons->resize(Total->x() + Total->width(), PlayButtons->height());
    // The room from the name's left edge to the right edge of Total: 941 - 6 - 536 = 399 at the
    // design width. When a narrow window leaves none, the name keeps its last width.
    const int w = Total->x() + Total->width() - PlayButtons->x() - PlayingTrackName->x();
    if (w > 0)
        PlayingTrackName->resize(w, PlayingTrackName->height());
}

void TMainForm::restoreListLayout(const QString& file) {
    // The selection header and the totals lie outside the splitter and do not follow its restored
    // sizes by themselves, so they are aligned afterwards.
    RestoreListLayout({*ListsSplitter, *all, *sel}, file);
    alignToLists();
}

void TMainForm::saveWindowLayout(const QString& file) const {
    SaveWindowLayout(*this, {*ListsSplitter, *all, *sel}, file);
}

// A divider dragged far right leaves the selection a third of its design width, so that its
// list and its totals line stay readable.
void TMainForm::keepSelectionReadable() {
    // With 920 for both lists and the selection dragged down to 100, the sizes become 790 and 130.
    // When both share no more than 260 the divider stays where it was dropped, since the catalogue
    // would be left with no more than 130 itself.
    const int least = Scaled(130);
    const int both = all->width() + sel->width();
    if (sel->width() < least && both > 2 * least)
        ListsSplitter->setSizes({both - least, least});
    // setSizes does not emit splitterMoved, so the alignment is done here whether or not the sizes
    // were corrected.
    alignToLists();
}

void TMainForm::alignToLists() {
    // A list's x counts from the splitter, while the header and the totals are placed in the
    // client area, hence the splitter's x added each time.
    SelectionHeader->move(sel->x() + ListsSplitter->x(), SelectionHeader->y());
    AllTotal->setGeometry(all->x() + ListsSplitter->x(), AllTotal->y(), all->width(),
                          AllTotal->height());
    Total->setGeometry(sel->x() + ListsSplitter->x(), Total->y(), sel->width(), Total->height());
    fitNumberColumn();
}

// The selection's "#" column widens when its numbers get more digits or the list gets
// narrower, so that no number is cut.
void TMainForm::fitNumberColumn() {
    const QFontMetricsF metrics(sel->font());
    // Digits may differ in width, so the widest counts. Rounding up keeps a fraction from cutting
    // the last digit: 6.4 pixels and 3 digits give 19.2, taken as 20.
    qreal digitWidth = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        digitWidth = std::max(digitWidth, metrics.horizontalAdvance(QLatin1Char(digit)));
    sel->FitColumn(1, static_cast<int>(std::ceil(digitWidth * NumberDigits(state_.sel.count()))));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize)
        fitToClient();
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys of dialogs and other windows are left alone. A key also passes through the QWindow,
    // which is no QWidget, so it is acted on only once it reaches a widget.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    // Under a window manager the main window, shown after the splash, has the focus: a key that
    // closes the splash reaches the window, which hands it on.
    if (splash_ && splash_->isVisible()) {
        // The key that closes the splash does nothing else.
        splash_->close();
        return true;
    }
    // The window sees Ctrl+F before any control, which then gets nothing.
    if (key->key() == Qt::Key_F && key->modifiers() == Qt::ControlModifier) {
        FindTrack(state_, shownCatalogue());
        return true;
    }
    // Access keys come before the lists' own keys, so one that is used does not reach the code
    // below.
    if (accessKey(widget, *key))
        return true;
    if (watched == all) {
        if (key->text() == " ") {
            EditCurrentRow(state_, shownCatalogue(), dialogs_);
            return true;
        }
        // With no current row, Delete goes on to the list.
        if (key->key() == Qt::Key_Delete && shownCatalogue().currentRow() >= 0) {
            DeleteSelectedTracks(state_, shownCatalogue());
            return true;
        }
        if (key->key() == Qt::Key_Escape && filter_->active()) {
            FilterBox->clearFilter();
            return true;
        }
        // The keypad modifier is left out of the mask, so the keypad's Enter counts as a plain one
        // below.
        const auto modifiers =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // F9 acts here only with Shift, Ctrl or Alt held; when playCatalogueCurrent answers false
        // the key goes on as usual.
        if (key->key() == Qt::Key_F9 && modifiers && playerRow_->playCatalogueCurrent())
            return true;
        const bool addKey = key->key() == Qt::Key_Insert || key->key() == Qt::Key_Return ||
                            key->key() == Qt::Key_Enter;
        if (addKey && !modifiers) {
            AppendCatalogueSelection(state_, shownCatalogue());
            return true;
        }
    }
    if (watched == sel && key->key() == Qt::Key_Delete) // the list gets the key too
        RemoveSelectionRow(state_);
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showContextHelp() {
    dialogs_.messageBox("PRENESETE JA ODBRANATA PESNA OD LEVIOT PROZOR VO DESNIOT SE DODEKA NE "
                        "POPOLNITE 74 MIN.PROSTOR!!",
                        MessageKind::Information, ButtonBit(DialogButton::OK));
}

void TMainForm::showAbout() {
    auto* about = new TSplashScreen(this);
    // exec runs an event loop of its own, so splash_ has to be set before it for eventFilter to
    // find the box. The timer is not started, and the box stays until a click or a key.
    splash_ = about;
    about->exec();
    delete about;
    splash_ = nullptr;
}

void TMainForm::OfferFirstSetup() {
    // exchange clears the flag as it reads it, so a second call does nothing.
    if (!std::exchange(firstStart_, false))
        return;
    if (splash_ && splash_->isVisible()) {
        // Queued, so the setup dialog opens after the splash has finished closing and not inside
        // its signal; single-shot, so it opens once. The connection belongs to the splash object
        // and still works after timedOut has set splash_ to null.
        connect(
            splash_, &QDialog::finished, this, [this] { setupAction->trigger(); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    setupAction->trigger();
}

void TMainForm::bringToFront() {
    // Clears the minimised state alone, so a maximised window comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TMainForm::OpenGivenFiles(const std::vector<std::string>& files) {
    // The window comes forward at once, even if the files then have to wait for a dialog.
    bringToFront();
    openWhenUnblocked(files);
}

void TMainForm::openWhenUnblocked(const std::vector<std::string>& files) {
    // A question of the window's own is answered first, as the user would have to.
    if (QApplication::activeModalWidget()) {
        // Looks again after 250 ms instead of blocking the event loop. The lambda holds its own
        // copy of the list, and with this window as the context the wait ends if the window is
        // destroyed.
        QTimer::singleShot(ModalWaitMs, this, [this, files] { openWhenUnblocked(files); });
        return;
    }
    // The qualified name is needed, since the member of the same name hides the free function.
    kavro::OpenGivenFiles(state_, FilesToOpen(state_.configuration, files, CurrentFolder()));
}

void TMainForm::ShowSplash() {
    splash_ = new TSplashScreen(this);
    // A Wayland compositor places a window of its own where it likes; a popup of the main
    // window's stands where the program puts it, above the window.
    if (QGuiApplication::platformName().startsWith("wayland")) {
        // Set before show, because changing a window's flags hides it.
        splash_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        // A popup takes no keys: any key of the program's closes it, as its own would.
        qApp->installEventFilter(splash_);
        // Taken off on closing, so that later keys no longer pass through the splash's filter.
        connect(splash_, &QDialog::finished, splash_,
                [splash = splash_.data()] { qApp->removeEventFilter(splash); });
    }
    // Centred on the window's frame, from where its window stands: on Wayland a window's own
    // position is its origin, the only one the program knows.
    const QPoint origin = windowHandle() ? windowHandle()->position() : geometry().topLeft();
    // The frame's centre is measured from the client area's corner and added to origin. With that
    // corner and origin at (100, 130), the frame's centre at (500, 400) and a splash of 407 by
    // 405, the splash goes to (500 - 203, 400 - 202) = (297, 198).
    splash_->move(origin + (frameGeometry().center() - geometry().topLeft()) -
                  splash_->rect().center());
    // Closing by a key or a click leaves splash_ pointing to a hidden window, hence the isVisible
    // tests where it is used.
    connect(splash_, &TSplashScreen::timedOut, this, [this] { splash_ = nullptr; });
    splash_->StartTimer();
    splash_->show();
    // Paints at once and does not wait for the event loop to run.
    splash_->repaint();
}

} // namespace kavro
