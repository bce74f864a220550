/*
 * Tests the main window as a user meets it: its layout, menus, sorting, selection, totals, focus
 * keys and closing. The fixture writes a catalogue of two tracks to a temporary folder, opens the
 * window on it and loads it at once, so a test begins with rows in place. Tests find the controls
 * by object name through Part, act on them with events, signals or actions, and check the controls
 * together with the form's AppState. Whatever the window would ask goes to ScriptedDialogs, where
 * an answer must be queued before the action that needs it. Many expected pixel figures hold for a
 * scale of 1 and a central widget of 949 by 512.
 */
#include "ui/main/main_form.h"

#include "catalog/core/catalogue_file.h"
#include "catalog/core/ordering.h"
#include "commands/catalogue_load.h"
#include "modal_driver.h"
#include "scripted_dialogs.h"
#include "selection/selection_list.h"
#include "temp_folder.h"
#include "ui/controls/tab_header.h"
#include "ui/controls/tab_list_box.h"
#include "ui/controls/totals_line.h"
#include "ui/ui_scale.h"
#include "window_parts.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitter>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kavro {
namespace {

class MainFormTest : public ::testing::Test {
protected:
    MainFormTest() {
        SetUiScale(1.0);
        // Two heading lines, then the tracks, with Zed before Abba on purpose: the window sorts by
        // artist when it loads, so row 0 is Abba and row 1 is Zed in the tests below.
        catalogue = folder.write("music.lst",
                                 std::string("h1\r\nh2\r\n") +
                                     "CD2       ; 03:20; 00001000; Zed; Z; Last; Z\\L.MP3\r\n"
                                     "CD1       ; 05:00; 00002000; Abba; A; First; A\\F.MP3\r\n");
        form = std::make_unique<TMainForm>(std::vector<std::string>{catalogue}, &dialogs);
        // The central widget is sized rather than the window, so that the positions asserted do
        // not depend on the height of the menu bar.
        form->centralWidget()->resize(949, 512);
        form->show();
        // Called directly, so that the tracks are there before the test's body runs, without
        // waiting for the event loop.
        LoadCatalogue(form->state());
        dialogs.asked.clear(); // whatever the start-up had to say about the configuration
    }
    ~MainFormTest() override { SetUiScale(std::nullopt); }

    TempFolder folder;
    std::string catalogue;
    ScriptedDialogs dialogs;
    // Declared last and so destroyed first, while the dialogs it was given a pointer to and the
    // folder with its catalogue still exist.
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormTest, LaysItselfOutAtTheDesignSize) {
    EXPECT_EQ(Part<QFrame>(*form, "PlayButtons")->y(), 470);
    EXPECT_EQ(Part<QLabel>(*form, "AllTotal")->y(), 435);
    EXPECT_EQ(Part<QLabel>(*form, "Total")->y(), 435);
    // The width is the central widget's 949 less a margin of 8 on either side.
    EXPECT_EQ(Part<QSplitter>(*form, "ListsSplitter")->size(), QSize(933, 366));
    EXPECT_EQ(Part<TTabListBox>(*form, "all")->width(), 528);
    // The list's x is counted from the splitter, the label's from the central widget, so the
    // splitter's own x is added before they are compared.
    EXPECT_EQ(Part<QLabel>(*form, "Total")->x(),
              Part<TTabListBox>(*form, "sel")->x() + Part<QSplitter>(*form, "ListsSplitter")->x());
    // The track name lies inside PlayButtons, hence the frame's x in the sum: the right edges of
    // the name and of the selection's totals must meet.
    EXPECT_EQ(Part<QLineEdit>(*form, "PlayingTrackName")->x() +
                  Part<QLineEdit>(*form, "PlayingTrackName")->width() +
                  Part<QFrame>(*form, "PlayButtons")->x(),
              Part<QLabel>(*form, "Total")->x() + Part<QLabel>(*form, "Total")->width());
    EXPECT_EQ(Part<TTabListBox>(*form, "all")->rowHeight(), 21);
    EXPECT_EQ(Part<TTabListBox>(*form, "sel")->rowHeight(), 21);
    EXPECT_EQ(Part<QComboBox>(*form, "SortBy")->currentIndex(), 0);
}

TEST_F(MainFormTest, TallerAndWiderMoveTheRowsAndWidenTheSelectionOnly) {
    // 200 wider and 100 taller than the design. The rows below the lists move down by the 100,
    // from 470 to 570 and from 435 to 535, and the 200 go to the selection, as the catalogue stays
    // at 528.
    form->centralWidget()->resize(1149, 612);
    EXPECT_EQ(Part<QFrame>(*form, "PlayButtons")->y(), 570);
    EXPECT_EQ(Part<QLabel>(*form, "Total")->y(), 535);
    EXPECT_EQ(Part<TTabListBox>(*form, "all")->width(), 528);
    EXPECT_EQ(Part<QSplitter>(*form, "ListsSplitter")->width(), 1133);
    EXPECT_EQ(Part<QLabel>(*form, "Total")->x() + Part<QLabel>(*form, "Total")->width(), 8 + 1133);
}

TEST_F(MainFormTest, HeaderAndTotalsFollowTheDivider) {
    QSplitter& lists = *Part<QSplitter>(*form, "ListsSplitter");
    // The two widths and the handle have to add up to the splitter's 933, or Qt would share out
    // the difference and the catalogue would not be 400 wide.
    lists.setSizes({400, 933 - 400 - lists.handleWidth()});
    // QSplitter sends splitterMoved for a drag but not for setSizes, so the header and the totals
    // are aligned by hand here.
    form->alignToLists();
    EXPECT_EQ(Part<TTabHeader>(*form, "SelectionHeader")->x(),
              Part<TTabListBox>(*form, "sel")->x() + Part<QSplitter>(*form, "ListsSplitter")->x());
    EXPECT_EQ(Part<QLabel>(*form, "AllTotal")->width(), 400);
    EXPECT_EQ(Part<QLabel>(*form, "Total")->x(),
              Part<TTabListBox>(*form, "sel")->x() + Part<QSplitter>(*form, "ListsSplitter")->x());
    EXPECT_EQ(Part<QLabel>(*form, "Total")->width(), Part<TTabListBox>(*form, "sel")->width());
}

TEST_F(MainFormTest, ShowsTheCatalogueItsTitleAndTotals) {
    EXPECT_EQ(form->windowTitle().toStdString().substr(0, 10), "SONDREL - ");
    EXPECT_EQ(form->state().all.count(), 2);
    // The time is the sum of the two tracks: 03:20 and 05:00 make 00:08:20.
    EXPECT_EQ(Part<QLabel>(*form, "AllTotal")->text().toStdString(),
              "21            099, 00:08:20 43:329");
    EXPECT_EQ(Part<TTabHeader>(*form, "CatalogueHeader")->sectionWidth(0), 236);
}

TEST_F(MainFormTest, SortCommandsKeepMenuAndSortBoxTogether) {
    Part<QAction>(*form, "sortByCDAction")->trigger();
    EXPECT_TRUE(Part<QAction>(*form, "sortByCDAction")->isChecked());
    EXPECT_FALSE(Part<QAction>(*form, "sortByArtistAction")->isChecked());
    EXPECT_EQ(Part<QComboBox>(*form, "SortBy")->currentIndex(), 2);
    // A combo box sends activated when the user chooses, not when its index is set by code, so the
    // choice is played by sending the signal itself.
    emit Part<QComboBox>(*form, "SortBy")->activated(3);
    EXPECT_EQ(form->state().CurrentOrder, ByPlayTime);
    EXPECT_TRUE(Part<QAction>(*form, "sortByPlayTimeAction")->isChecked());
    Part<QAction>(*form, "reversedSortAction")->trigger();
    EXPECT_TRUE(Part<QAction>(*form, "reversedSortAction")->isChecked());
    EXPECT_EQ(Part<QAction>(*form, "sortByCDAction")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_F3));
    EXPECT_EQ(Part<QAction>(*form, "importTracksAction")->text(), QString(19, ' '));
}

TEST_F(MainFormTest, CtrlFOpensTheFindPromptOnceFromAnyControl) {
    for (QWidget* target : {static_cast<QWidget*>(Part<TTabListBox>(*form, "all")),
                            static_cast<QWidget*>(Part<TTabListBox>(*form, "sel")),
                            static_cast<QWidget*>(Part<QComboBox>(*form, "SortBy"))}) {
        dialogs.asked.clear();
        // An empty answer cancels the prompt, so that each key press ends after a single question.
        dialogs.names.push_back(std::nullopt);
        // The text is what a keyboard gives for Ctrl+F: control character 6, F being the sixth
        // letter. Sent this way the key goes straight to the control, without the search for a
        // shortcut that a key from the window system goes through first.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, "\x06");
        QApplication::sendEvent(target, &press);
        ASSERT_EQ(dialogs.asked.size(), 1u) << target->objectName().toStdString();
        EXPECT_EQ(dialogs.asked[0].what, "input");
    }
    dialogs.asked.clear();
    // Alt+F and Ctrl+Shift+F differ from Ctrl+F by their modifiers alone and must not open the
    // prompt.
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f");
    QApplication::sendEvent(Part<TTabListBox>(*form, "all"), &alt);
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, "F");
    QApplication::sendEvent(Part<TTabListBox>(*form, "all"), &shift);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(MainFormTest, ContextShowsTheHelpText) {
    Part<QAction>(*form, "contextHelpAction")->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, int(MessageKind::Information));
    EXPECT_EQ(dialogs.asked[0].text.substr(0, 9), "PRENESETE");
}

TEST_F(MainFormTest, OutputCommandsOfTheSelectionMenuAskForTheirFiles) {
    const std::vector<std::pair<QAction*, std::string>> commands = {
        {Part<QAction>(*form, "playListCDPathsAction"), "Select Play list FileName"},
        {Part<QAction>(*form, "playListHDPathsAction"), "Select Play list FileName"},
        {Part<QAction>(*form, "copyToDiskAction"), "Select path & convert batch"}};
    for (const auto& [item, title] : commands) {
        dialogs.asked.clear();
        // No file name is given, so the command stops after its first question and writes nothing.
        dialogs.names.push_back(std::nullopt);
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        ASSERT_EQ(dialogs.asked.size(), 1u) << title;
        EXPECT_EQ(dialogs.asked[0].text, title);
    }
    EXPECT_EQ(Part<QAction>(*form, "copyToDiskAction")->shortcut(),
              QKeySequence(Qt::ALT | Qt::Key_C));
    EXPECT_EQ(Part<QAction>(*form, "playExternalAction")->shortcut(),
              QKeySequence(Qt::ALT | Qt::Key_E));
    EXPECT_TRUE(Part<QAction>(*form, "playExternalAction")->isEnabled());
}

TEST_F(MainFormTest, SizeWalkWantsTheCdOrder) {
    EXPECT_TRUE(Part<QAction>(*form, "setSizesAndTimesAction")->isEnabled());
    EXPECT_EQ(Part<QAction>(*form, "setSizesAndTimesAction")->shortcut(),
              QKeySequence(Qt::Key_F11));
    Part<QAction>(*form, "sortByArtistAction")->trigger();
    // Out of the CD order the command gives its message and stops; it must not get as far as
    // asking for confirmation.
    Part<QAction>(*form, "setSizesAndTimesAction")->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "You must sort the tracks by CD first (Database->Sort)");
    Part<QAction>(*form, "sortByCDAction")->trigger();
    // The walk is declined, so that the test does not start it. The earlier message was not
    // cleared from the record, so the confirmation is the second entry.
    dialogs.answers = {ResultNo};
    Part<QAction>(*form, "setSizesAndTimesAction")->trigger();
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].kind, int(MessageKind::Confirm));
}

TEST_F(MainFormTest, EveryButtonHasAPictureOfItsOwn) {
    const std::vector<QToolButton*> buttons = {
        Part<QToolButton>(*form, "SetupBtn"),     Part<QToolButton>(*form, "ClearListBtn"),
        Part<QToolButton>(*form, "LoadListBtn"),  Part<QToolButton>(*form, "SaveListBtn"),
        Part<QToolButton>(*form, "EditTrackBtn"), Part<QToolButton>(*form, "FindBtn"),
        Part<QToolButton>(*form, "BtnPlay"),      Part<QToolButton>(*form, "BtnPause"),
        Part<QToolButton>(*form, "btnStop"),      Part<QToolButton>(*form, "btnPrev"),
        Part<QToolButton>(*form, "btnNext")};
    std::vector<QImage> pictures;
    for (const QToolButton* button : buttons) {
        // Drawn to pixels, because two icons cannot be compared by their looks otherwise.
        pictures.push_back(button->icon().pixmap(16, 16).toImage());
        EXPECT_FALSE(pictures.back().isNull()) << button->objectName().toStdString();
    }
    // Each pair is compared once, since j starts after i: 55 comparisons for the eleven buttons.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << buttons[i]->objectName().toStdString() << " and "
                                                << buttons[j]->objectName().toStdString();
}

TEST_F(MainFormTest, SetupButtonIsItsMenuItem) {
    EXPECT_EQ(Part<QToolButton>(*form, "SetupBtn")->isEnabled(),
              Part<QAction>(*form, "setupAction")->isEnabled());
    // Cuts every receiver off from the signal, so that the click below runs the counter alone and
    // not the real setup dialog.
    QObject::disconnect(Part<QAction>(*form, "setupAction"), &QAction::triggered, nullptr, nullptr);
    int runs = 0;
    QObject::connect(Part<QAction>(*form, "setupAction"), &QAction::triggered, [&] { ++runs; });
    Part<QAction>(*form, "setupAction")->setEnabled(true);
    EXPECT_TRUE(Part<QToolButton>(*form, "SetupBtn")->isEnabled());
    Part<QToolButton>(*form, "SetupBtn")->click();
    EXPECT_EQ(runs, 1);
    Part<QAction>(*form, "setupAction")->setEnabled(false);
    EXPECT_FALSE(Part<QToolButton>(*form, "SetupBtn")->isEnabled());
    // A click on a disabled button does nothing, so the count stays at 1.
    Part<QToolButton>(*form, "SetupBtn")->click();
    EXPECT_EQ(runs, 1);
}

// Whether a totals line shows its whole text at its present width.
bool ShowsWhole(const QLabel* line) {
    // The cast is not checked, so the label passed must really be a TTotalsLine. The text is
    // measured in the font the line is drawn with, which can differ from the font() set on it when
    // the text is long.
    const QFont shown = static_cast<const TTotalsLine*>(line)->shownFont();
    return QFontMetrics(shown).horizontalAdvance(line->text()) <= line->contentsRect().width();
}

TEST_F(MainFormTest, TotalsShowWholeAtAnyCount) {
    // The last count is the largest 32-bit int, for the longest text a count can bring.
    for (const int count : {3, 2881, 197119, 1000000, 2147483647}) {
        // Five megabytes and four minutes a track.
        const std::int64_t sizeHundreds = std::int64_t{count} * 50000;
        // Widened before multiplying: 2147483647 times 240 is about 515 thousand million and would
        // overflow an int.
        const std::int64_t seconds = std::int64_t{count} * 240;
        form->state().setAllTotal(AllTotalText(count, sizeHundreds, seconds));
        form->state().setSelTotal({SelectionTotalText(count, sizeHundreds, seconds), true});
        EXPECT_TRUE(ShowsWhole(Part<QLabel>(*form, "AllTotal")))
            << Part<QLabel>(*form, "AllTotal")->text().toStdString();
        EXPECT_TRUE(ShowsWhole(Part<QLabel>(*form, "Total")))
            << Part<QLabel>(*form, "Total")->text().toStdString();
    }
    // A short text needs no other font, so the line has to come back to its own after the long
    // ones.
    form->state().setSelTotal({SelectionTotalText(0, 0, 0), false});
    EXPECT_EQ(static_cast<TTotalsLine*>(Part<QLabel>(*form, "Total"))->shownFont(),
              Part<QLabel>(*form, "Total")->font());
}

TEST_F(MainFormTest, NumberColumnShowsWholeAtAnyCount) {
    const int designWidth = Part<TTabHeader>(*form, "SelectionHeader")->sectionWidth(0);
    TSong* song = form->state().all.song(0);
    for (const int count : {999, 197119, 1000000}) {
        song->Number = count;
        // The selection holds pointers, so one song can stand in all its rows; a million rows need
        // no million songs.
        form->state().sel.assign(std::vector<TSong*>(static_cast<std::size_t>(count), song));
        if (count == 999) {
            EXPECT_EQ(Part<TTabHeader>(*form, "SelectionHeader")->sectionWidth(0),
                      designWidth); // wide enough as it is
        }
        const int number = QFontMetrics(Part<TTabListBox>(*form, "sel")->font())
                               .horizontalAdvance(QString::fromStdString(std::to_string(count)));
        // The number is measured in the list's own font and has to fit left of the column's right
        // edge.
        EXPECT_GE(Part<TTabListBox>(*form, "sel")->columnRight(1, 0, 0), number) << count;
    }
    form->centralWidget()->resize(700, 512); // a narrower list keeps the numbers whole
    EXPECT_GE(Part<TTabListBox>(*form, "sel")->columnRight(1, 0, 0),
              QFontMetrics(Part<TTabListBox>(*form, "sel")->font()).horizontalAdvance("1000000"));
    // The song is the catalogue's own, so its number is put back once the selection no longer
    // holds it.
    form->state().sel.clear();
    song->Number = 0;
}

// The "#" column keeps its share through resizes: only a drag in the header changes it. Where
// the share is too narrow for the numbers, they still show whole, the header with them.
TEST_F(MainFormTest, TheNumberColumnKeepsItsShareThroughResizes) {
    TSong* song = form->state().all.song(0);
    song->Number = 1;
    form->state().sel.assign({song});
    auto* header = Part<TTabHeader>(*form, "SelectionHeader");
    auto* list = Part<TTabListBox>(*form, "sel");
    const int designWidth = header->sectionWidth(0);
    // A copy of the tab shares, not a reference, so that a change made by a resize would show
    // against it.
    const std::array<int, TTabListBox::MaxTabs> shares = list->Tabs();
    // The last width is the one the test began with, so the header must end at its first width
    // again, whatever the narrower steps did.
    for (const int width : {800, 949, 703, 949}) {
        form->centralWidget()->resize(width, 512);
        EXPECT_EQ(list->Tabs(), shares) << width;
        EXPECT_GE(list->columnRight(1, 0, 0), QFontMetrics(list->font()).horizontalAdvance("001"))
            << width;
        // The column's edge is counted from the list's viewport, which begins inside the frame,
        // while the header's section starts at the header's own edge; the viewport's x makes up
        // the difference.
        EXPECT_EQ(header->sectionWidth(0), list->columnRight(1, 0, 0) + 3 + list->viewport()->x())
            << width;
    }
    EXPECT_EQ(header->sectionWidth(0), designWidth);
    form->state().sel.clear();
    song->Number = 0;
}

// The divider let go far right leaves the selection readable, its totals line with it.
TEST_F(MainFormTest, TheDividerLeavesTheSelectionReadable) {
    auto& lists = *Part<QSplitter>(*form, "ListsSplitter");
    auto* list = Part<TTabListBox>(*form, "sel");
    // Leaves the selection 20 pixels, as a drag far to the right would.
    lists.setSizes({lists.width() - lists.handleWidth() - 20, 20});
    // Sent by hand, as setSizes does not send it; the window corrects the widths in answer to this
    // signal, here from 20 to 130.
    emit lists.splitterMoved(lists.width() - 20, 1);
    EXPECT_EQ(list->width(), 130);
    EXPECT_EQ(Part<QLabel>(*form, "Total")->width(), 130);
    lists.setSizes({600, lists.width() - 600 - lists.handleWidth()}); // a drag it does not change
    emit lists.splitterMoved(600, 1);
    EXPECT_EQ(Part<TTabListBox>(*form, "all")->width(), 600);
}

TEST_F(MainFormTest, InsertAndEnterInTheCatalogueAddItsSelectedRowsAtTheEnd) {
    AppState& state = form->state();
    const int keys[] = {Qt::Key_Insert, Qt::Key_Return, Qt::Key_Enter};
    for (const int k : keys) {
        // Emptied before each key, so that a count of 2 comes from this key and not from the one
        // before.
        ClearSelection(state);
        state.all.setSelected(0, true);
        state.all.setSelected(1, true);
        state.all.setCurrentRow(0);
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(Part<TTabListBox>(*form, "all"), &press);
        EXPECT_EQ(state.sel.count(), 2) << k;
        // The last row added becomes the current one: row 1 of the two.
        EXPECT_EQ(state.sel.currentRow(), 1) << k;
    }
    ClearSelection(state);
    state.all.setSelected(0, true);
    // Neither Insert in the selection's list nor Shift+Insert in the catalogue adds anything,
    // though a catalogue row is selected.
    QKeyEvent inSelection(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(Part<TTabListBox>(*form, "sel"), &inSelection);
    QKeyEvent withShift(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
    QApplication::sendEvent(Part<TTabListBox>(*form, "all"), &withShift);
    EXPECT_EQ(state.sel.count(), 0);
}

TEST_F(MainFormTest, ClickingACatalogueColumnOrdersByItAndAgainReverses) {
    const auto click = [this](int x) {
        // A header view gets its mouse events through its viewport, so the press and the release
        // are sent there.
        QWidget* target = Part<TTabHeader>(*form, "CatalogueHeader")->viewport();
        const QPointF pos(x, 10);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The last button argument is what is still held down: the left button at the press,
            // none at the release.
            QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
    };
    EXPECT_EQ(Part<TTabHeader>(*form, "CatalogueHeader")->sortIndicatorSection(),
              0); // loaded by artist
    // The first section is 236 wide at this size, so x 300 falls into the second.
    click(300);   // "Pejac - Pesna": album and track
    EXPECT_EQ(form->state().CurrentOrder, ByAlbumTrack);
    EXPECT_TRUE(Part<QAction>(*form, "sortByAlbumTrackAction")->isChecked());
    EXPECT_EQ(Part<QComboBox>(*form, "SortBy")->currentIndex(), 1);
    EXPECT_EQ(Part<TTabHeader>(*form, "CatalogueHeader")->sortIndicatorSection(), 1);
    EXPECT_EQ(Part<TTabHeader>(*form, "CatalogueHeader")->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(form->state().all.song(0)->Artist.str(), "Abba"); // "First" before "Last"
    // A second click on the same column keeps the order and turns its direction, which brings
    // Last, and so Zed, to the top.
    click(300);
    EXPECT_TRUE(Part<QAction>(*form, "reversedSortAction")->isChecked());
    EXPECT_EQ(Part<TTabHeader>(*form, "CatalogueHeader")->sortIndicatorOrder(),
              Qt::DescendingOrder);
    EXPECT_EQ(form->state().all.song(0)->Artist.str(), "Zed");
}

TEST_F(MainFormTest, ClosingWithUnsavedChangesAsksAndMayStayOpen) {
    form->state().markCatalogueChanged();
    // Cancel makes the window refuse to close, so close gives false; No, further down, lets it go
    // without saving.
    dialogs.answers.push_back(ResultCancel);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].what, "messageDialog");
    dialogs.answers.push_back(ResultNo);
    EXPECT_TRUE(form->close());
}

// Files handed to the window by a later start open once a dialog the window has open is
// answered, as the user could only open them then; the window comes up meanwhile.
TEST_F(MainFormTest, GivenFilesWaitForTheWindowsOpenDialog) {
    const std::string other = folder.write(
        "other.lst", "h1\r\nh2\r\nCD3       ; 01:00; 00000500; Mira; M; Rain; M\\R.MP3\r\n");
    // KAVRO.INI, which remembers the catalogue opened, in the test's folder.
    form->state().configuration = {folder.file("program") + "/", folder.file("user") + "/"};
    // A modal child of the window stands for any dialog the user has left open.
    QDialog question(form.get());
    question.setModal(true);
    question.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &question);
    // Minimized first, so that the check after OpenGivenFiles shows that the window was brought up
    // by it.
    form->showMinimized();
    form->OpenGivenFiles({other});
    EXPECT_FALSE(form->isMinimized()) << "the window comes up at once";
    QElapsedTimer clock;
    clock.start();
    // That something does not happen can only be shown by waiting: events run for the full 600 ms,
    // enough turns for a file opened too early to show. The wait after the dialog closes ends as
    // soon as the catalogue has changed, with 5 seconds as its limit.
    while (clock.elapsed() < 600)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(form->state().CatalogueFileName, catalogue) << "not while the dialog is open";
    question.close();
    clock.restart();
    while (form->state().CatalogueFileName != other && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(form->state().CatalogueFileName, other);
    EXPECT_EQ(form->state().all.count(), 1);
}

// The manual page lists every key of the window's menus, so it cannot fall behind them.
TEST_F(MainFormTest, TheManualListsEveryKeyOfTheMenus) {
    std::ifstream in(KAVRO_MANUAL);
    ASSERT_TRUE(in) << KAVRO_MANUAL;
    const std::string manual(std::istreambuf_iterator<char>(in), {});
    // The key as a word of the page's text: "Ctrl+F1" is not found in "Ctrl+F10".
    const auto listed = [&](const std::string& key) {
        const auto apart = [](char c) { return c == ' ' || c == '"' || c == '\n'; };
        // A hit inside a longer word is passed over and the search goes on one character later, as
        // the key may still stand alone further down.
        for (std::size_t at = manual.find(key); at != std::string::npos;
             at = manual.find(key, at + 1)) {
            const std::size_t end = at + key.size();
            // The bounds are tested before the neighbours are read, so a key at the very start or
            // end of the page does not count as listed. For Ctrl+F1 in Ctrl+F10 the character
            // after the hit is 0, which is no separator.
            if (at > 0 && apart(manual[at - 1]) && end < manual.size() && apart(manual[end]))
                return true;
        }
        return false;
    };
    int keys = 0;
    for (const QAction* action : form->findChildren<QAction*>()) {
        // The portable form spells a key the same way on each platform and in each language, which
        // lets it be compared with the page's fixed text.
        const QString key = action->shortcut().toString(QKeySequence::PortableText);
        if (key.isEmpty())
            continue;
        ++keys;
        EXPECT_TRUE(listed(key.toStdString())) << key.toStdString();
    }
    // Without a least count the test would also pass if no action with a key were found.
    EXPECT_GT(keys, 20);
}

} // namespace
} // namespace kavro

namespace kavro {
namespace {

TEST_F(MainFormTest, TabKeepsItsCycleAndF6GoesRoundTheRegions) {
    form->activateWindow();
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget* reached;
    };
    // The steps are one walk: each starts where the one before left the focus, so a step put in or
    // taken out changes what the later ones reach. Tab goes round the two lists and the sort box;
    // F6 also visits the tool row and the player row, entering at the row's first button, and the
    // arrows move within a row. Shift+F6 goes the other way, from the catalogue to the player row
    // and then to the tool row.
    const Step steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, Part<TTabListBox>(*form, "sel")},
        {Qt::Key_Tab, Qt::NoModifier, Part<QComboBox>(*form, "SortBy")},
        {Qt::Key_Tab, Qt::NoModifier, Part<TTabListBox>(*form, "all")}, // the filter box is hidden
        {Qt::Key_F6, Qt::NoModifier, Part<TTabListBox>(*form, "sel")},
        {Qt::Key_F6, Qt::NoModifier, Part<QComboBox>(*form, "SortBy")},
        {Qt::Key_F6, Qt::NoModifier, Part<QToolButton>(*form, "SetupBtn")},
        {Qt::Key_Right, Qt::NoModifier, Part<QToolButton>(*form, "ClearListBtn")},
        {Qt::Key_Left, Qt::NoModifier, Part<QToolButton>(*form, "SetupBtn")},
        {Qt::Key_Left, Qt::NoModifier,
         Part<QToolButton>(*form, "SetupBtn")}, // the row's first stays
        {Qt::Key_F6, Qt::NoModifier, Part<QToolButton>(*form, "BtnPlay")},
        {Qt::Key_Right, Qt::ControlModifier, Part<QToolButton>(*form, "BtnPause")},
        {Qt::Key_F6, Qt::NoModifier, Part<TTabListBox>(*form, "all")},
        {Qt::Key_F6, Qt::ShiftModifier, Part<QToolButton>(*form, "BtnPlay")},
        {Qt::Key_F6, Qt::ShiftModifier, Part<QToolButton>(*form, "SetupBtn")},
    };
    Part<TTabListBox>(*form, "all")->setFocus();
    for (const Step& step : steps) {
        test::PressKey(form.get(), step.key, step.modifiers);
        // The window's own focusWidget is asked, since it names the focused child even while the
        // window is not the active one.
        EXPECT_EQ(form->focusWidget(), step.reached)
            << QKeySequence(step.key | step.modifiers).toString().toStdString() << " reached "
            << (form->focusWidget() ? form->focusWidget()->objectName().toStdString() : "none");
    }
    // From a row's button Tab goes back into its cycle, never along the row.
    for (const char* button : {"SetupBtn", "BtnPlay"}) {
        Part<QToolButton>(*form, button)->setFocus();
        test::PressKey(form.get(), Qt::Key_Tab);
        const QString reached = form->focusWidget()->objectName();
        EXPECT_TRUE(reached == "all" || reached == "sel" || reached == "SortBy")
            << button << " reached " << reached.toStdString();
    }
}

TEST_F(MainFormTest, ADisabledButtonIsPassedOver) {
    // The tool row's first button is the setup button; with its action disabled, F6 from the sort
    // box has to enter the row at the next one.
    Part<QAction>(*form, "setupAction")->setEnabled(false);
    Part<QComboBox>(*form, "SortBy")->setFocus();
    test::PressKey(form.get(), Qt::Key_F6);
    EXPECT_EQ(form->focusWidget(), Part<QToolButton>(*form, "ClearListBtn"));
}

TEST_F(MainFormTest, EnterOrSpacePressTheFocusedButtonOnTheListTheFocusCameFrom) {
    AppState& state = form->state();
    // Row 1, so that an edit of the first row by mistake would show in the file name.
    state.all.setCurrentRow(1);
    form->activateWindow();
    for (int i = 0; i < 10 && !form->isActiveWindow(); ++i)
        QApplication::processEvents(); // the focus is followed in an active window
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // Both lists get the focus in turn, so that the test tells the last one before the button
        // from one visited earlier.
        Part<TTabListBox>(*form, "sel")->setFocus();
        Part<TTabListBox>(*form, "all")->setFocus(); // the list the tool row acts on
        Part<QToolButton>(*form, "EditTrackBtn")->setFocus();
        dialogs.asked.clear();
        // The edit is cancelled, which leaves the track as it is for the next key.
        dialogs.edits = {std::nullopt};
        test::PressKey(form.get(), key);
        // Enter shows the button pressed for a moment, as a click by the mouse, then acts.
        const QDeadlineTimer deadline(2000);
        while (dialogs.asked.empty() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(dialogs.asked.size(), 1u) << key;
        EXPECT_EQ(dialogs.asked[0].what, "edit");
        // The recorded text joins the track's fields with a bar; the part before the first bar is
        // the file name.
        EXPECT_EQ(dialogs.asked[0].text.substr(0, dialogs.asked[0].text.find('|')),
                  state.all.song(1)->FileName.str());
    }
}

TEST_F(MainFormTest, F10OpensTheMenuBar) {
    Part<TTabListBox>(*form, "all")->setFocus();
    test::PressKey(form.get(), Qt::Key_F10);
    ASSERT_FALSE(form->menuBar()->actions().empty());
    // The first menu has to be the active one, as the menu bar is entered from its beginning.
    EXPECT_EQ(form->menuBar()->activeAction(), form->menuBar()->actions().first());
}

} // namespace
} // namespace kavro
