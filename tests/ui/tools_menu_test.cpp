/*
 * Drives the main window's tools through its actions, keys and signals: filtering the catalogue,
 * finding duplicates and asking for export files. The fixture loads a small catalogue file into a
 * real form, while scripted dialogs supply the answers and record what was asked. The filter swaps
 * the list shown by the catalogue control for one with only the matching tracks, so tests compare
 * that pointer with the full list to tell whether a filter is active. Answers have to be set
 * before the key or action that opens the dialog.
 */
#include "commands/catalogue_load.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"
#include "tools/catalogue_filter.h"
#include "tools/duplicate_list.h"
#include "ui/controls/tab_list_box.h"
#include "ui/main/main_form.h"
#include "ui/tools/duplicates_window.h"
#include "ui/tools/filter_box.h"
#include "ui/ui_scale.h"
#include "window_parts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace kavro {
namespace {

using testing::ElementsAre;

// The catalogue has four tracks. Two of them are nearly the same song on different CDs: Zed with
// "Last" at 03:20 and ZED with "Last!" at 03:21. The filter and duplicate tests rest on this pair.
class ToolsMenuTest : public ::testing::Test {
protected:
    ToolsMenuTest() {
        // The scale is shared by the whole program, so it is set before the form is built and
        // reset in the destructor for the tests that follow.
        SetUiScale(1.0);
        const std::string catalogue = folder.write(
            "music.lst", std::string("h1\r\nh2\r\n") +
                             "CD2       ; 03:20; 00001000; Zed; Z; Last; Z\\L.MP3\r\n"
                             "CD1       ; 05:00; 00002000; Abba; A; First; A\\F.MP3\r\n"
                             "CD3       ; 03:21; 00001500; ZED; Best Of; Last!; "
                             "Z\\B.MP3\r\n"
                             "CD3       ; 04:00; 00003000; Mira; B; Rain; M\\R.MP3\r\n");
        form = std::make_unique<TMainForm>(std::vector<std::string>{catalogue}, &dialogs);
        form->centralWidget()->resize(949, 512);
        form->show();
        form->activateWindow(); // the keys go where the focus is
        // Several tests check which widget has the focus, and Qt gives it only in an active
        // window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        LoadCatalogue(form->state());
        // Drops whatever was asked while loading, so that a test finds only its own questions.
        dialogs.asked.clear();
    }
    ~ToolsMenuTest() override { SetUiScale(std::nullopt); }

    void type(const char* text) { QTest::keyClicks(Part<TFilterBox>(*form, "FilterBox"), text); }
    // Delivers the key straight to the given widget, whichever has the focus. Tests that depend on
    // the focus check it separately.
    void key(QWidget* target, int code, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    // Reads the list the control shows at the moment, which is the filtered one while a filter is
    // active, in display order.
    std::vector<std::string> artistsShown() const {
        std::vector<std::string> artists;
        for (const TSong* song : Part<TTabListBox>(*form, "all")->list()->songs())
            artists.push_back(song->Artist.str());
        return artists;
    }

    // The form uses the dialogs by pointer, so it is declared after them and destroyed before
    // them.
    TempFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

TEST_F(ToolsMenuTest, TheToolsMenuComesLastWithTipsAndKeysOfItsOwn) {
    const QList<QAction*> menus = form->menuBar()->actions();
    EXPECT_EQ(menus.back()->text(), "&Tools");
    // The actions are looked up by name, so the order of the captions checked below is that of
    // this list and not of the menu.
    const std::vector<QAction*> tools = {Part<QAction>(*form, "filterAction"),
                                         Part<QAction>(*form, "findDuplicatesAction"),
                                         Part<QAction>(*form, "printInsertPdfAction"),
                                         Part<QAction>(*form, "printInsertAction"),
                                         Part<QAction>(*form, "exportCatalogueAction"),
                                         Part<QAction>(*form, "exportSelectionAction")};
    std::vector<QString> captions;
    for (QAction* item : tools) {
        captions.push_back(item->text());
        EXPECT_FALSE(item->toolTip().isEmpty()) << item->text().toStdString();
        EXPECT_FALSE(item->shortcut().isEmpty()) << item->text().toStdString();
    }
    EXPECT_THAT(captions, ElementsAre("&Filter Catalogue", "Find &Duplicates",
                                      "Print CD &Insert (PDF)", "Print CD Insert (P&rinter)",
                                      "Export &Catalogue as CSV", "Export &Selection as CSV"));
    EXPECT_EQ(Part<QAction>(*form, "filterAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    // No key of the window's does two things.
    std::multiset<QString> keys;
    // Collects the shortcuts of the actions in each menu as text. A multiset keeps repeats, so a
    // key used twice has a count of 2 and fails.
    for (QAction* menu : menus)
        for (QAction* item : menu->menu()->findChildren<QAction*>())
            if (!item->shortcut().isEmpty())
                keys.insert(item->shortcut().toString());
    keys.insert(QKeySequence(Qt::CTRL | Qt::Key_F).toString()); // Find, seen by the window
    for (const QString& k : keys)
        EXPECT_EQ(keys.count(k), 1u) << k.toStdString();
}

TEST_F(ToolsMenuTest, CtrlLOpensTheBoxAboveTheRowsAndEscapeEmptiesIt) {
    EXPECT_TRUE(Part<TFilterBox>(*form, "FilterBox")->isHidden());
    // Kept to compare at the end: ending the filter must bring back the very same total.
    const QString total = Part<QLabel>(*form, "AllTotal")->text();
    const int listHeight = Part<TTabListBox>(*form, "all")->height();
    Part<QAction>(*form, "filterAction")->trigger();
    EXPECT_TRUE(Part<TFilterBox>(*form, "FilterBox")->isVisible());
    EXPECT_TRUE(Part<TFilterBox>(*form, "FilterBox")->hasFocus());
    // The box takes its room from the rows inside the control: the viewport starts below it, while
    // the control's own height stays the same.
    EXPECT_LE(Part<TFilterBox>(*form, "FilterBox")->geometry().bottom(),
              Part<TTabListBox>(*form, "all")->viewport()->geometry().top());
    EXPECT_EQ(Part<TTabListBox>(*form, "all")->height(), listHeight);

    // Case doesn't matter, so both spellings match. The keys that follow extend the text to "zed
    // best", which leaves only the track from "Best Of".
    type("zed");
    EXPECT_THAT(artistsShown(), ElementsAre("ZED", "Zed"));
    EXPECT_EQ(Part<QLabel>(*form, "AllTotal")->text(), "2 of 4 tracks");
    type(" best");
    EXPECT_THAT(artistsShown(), ElementsAre("ZED"));
    EXPECT_EQ(Part<QLabel>(*form, "AllTotal")->text(), "1 of 4 tracks");

    key(Part<TFilterBox>(*form, "FilterBox"), Qt::Key_Escape);
    EXPECT_TRUE(Part<TFilterBox>(*form, "FilterBox")->text().isEmpty());
    EXPECT_TRUE(Part<TTabListBox>(*form, "all")->hasFocus());
    EXPECT_TRUE(Part<TFilterBox>(*form, "FilterBox")->isHidden());
    // The control must show the full list itself again, not a filtered copy that happens to hold
    // every track.
    EXPECT_EQ(Part<TTabListBox>(*form, "all")->list(), &form->state().all);
    EXPECT_EQ(Part<QLabel>(*form, "AllTotal")->text(), total);
}

TEST_F(ToolsMenuTest, KeysOfTheListActOnTheRowsShown) {
    AppState& state = form->state();
    Part<QAction>(*form, "filterAction")->trigger();
    type("zed");
    key(Part<TFilterBox>(*form, "FilterBox"), Qt::Key_Down); // to the list's first row
    ASSERT_TRUE(Part<TTabListBox>(*form, "all")->hasFocus());
    // This refers to the filtered list, so it is used only while the filter is active; after
    // Escape the control shows another one.
    TrackRows& shown = *Part<TTabListBox>(*form, "all")->list();
    EXPECT_EQ(shown.currentRow(), 0);
    // Down has already selected the first row, so this makes two, and Insert puts both into the
    // selection in the order shown.
    shown.setSelected(1, true);
    key(Part<TTabListBox>(*form, "all"), Qt::Key_Insert);
    ASSERT_EQ(state.sel.count(), 2);
    EXPECT_EQ(state.sel.song(0)->Album.str(), "Best Of");

    // The scripted edit changes only the title. The track still matches the filter and stays in
    // row 0.
    dialogs.edits = {ScriptedDialogs::Edit{"ZED", "Best Of", "Last Again"}};
    key(Part<TTabListBox>(*form, "all"), Qt::Key_Space, " ");
    EXPECT_EQ(shown.song(0)->Track.str(), "Last Again");

    dialogs.answers = {ResultYes};
    key(Part<TTabListBox>(*form, "all"), Qt::Key_Delete);
    // Deleting from the filtered list removes the songs from the catalogue and the selection as
    // well, so the total falls from 4 to 2.
    EXPECT_EQ(dialogs.asked.back().text, "Delete all 2 Selected songs from the Database ?");
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(state.sel.count(), 0);
    EXPECT_EQ(Part<QLabel>(*form, "AllTotal")->text(), "0 of 2 tracks");

    key(Part<TTabListBox>(*form, "all"), Qt::Key_Escape); // the list's Escape ends the filter too
    EXPECT_THAT(artistsShown(), ElementsAre("Abba", "Mira"));
}

TEST_F(ToolsMenuTest, DuplicatesGoToTheCatalogueAndIntoTheSelection) {
    Part<QAction>(*form, "filterAction")->trigger();
    // The search must cover the whole catalogue and not just the rows shown, or it would find
    // nothing here.
    type("abba"); // hides the duplicates
    Part<QAction>(*form, "findDuplicatesAction")->trigger();
    TDuplicatesWindow* window = form->duplicatesWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // The pair counts as duplicates despite the different case, the exclamation mark and one
    // second of length.
    EXPECT_EQ(window->Summary->text(), "1 group of duplicates, 2 tracks");
    EXPECT_EQ(window->Groups->currentIndex().row(), 0);
    TrackRows& tracks = *window->Tracks->list();
    ASSERT_EQ(tracks.count(), 2);
    EXPECT_EQ(tracks.song(0)->CDID.str(), "CD2");

    // A double click shows the track in the catalogue; the filter hid it, so it ends.
    emit window->Tracks->doubleClicked(tracks.index(1, 0));
    EXPECT_EQ(Part<TTabListBox>(*form, "all")->list(), &form->state().all);
    // The catalogue's row differs from the row in the duplicates window, so the songs are compared
    // by pointer to prove it is the same track.
    const int row = form->state().all.currentRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(form->state().all.song(row), tracks.song(1));
    EXPECT_EQ(form->state().all.selectedRows(), std::vector<int>{row});

    tracks.setSelected(0, true);
    tracks.setSelected(1, true);
    bool accept = false;
    // Emitting the signals stands for a drag from the duplicates window. The handler answers
    // through accept, which starts as false so that true can only come from it.
    emit Part<TTabListBox>(*form, "sel")->dragOverRow(window->Tracks, 0, accept);
    EXPECT_TRUE(accept);
    emit Part<TTabListBox>(*form, "sel")->droppedOnRow(window->Tracks, 0);
    EXPECT_EQ(form->state().sel.count(), 2);

    // Deleting a grouped track from the catalogue takes its group away.
    form->state().all.clearSelection();
    // The row number found above still holds, because nothing has been added to or removed from
    // the catalogue since.
    form->state().all.setSelected(row, true);
    dialogs.answers = {ResultYes};
    key(Part<TTabListBox>(*form, "all"), Qt::Key_Delete);
    // One track of the pair remains, and a single track is no group, so the open window empties
    // without a new search.
    EXPECT_EQ(tracks.count(), 0);
    EXPECT_EQ(window->Summary->text(), "No duplicates across CDs found");
}

TEST_F(ToolsMenuTest, ExportsAskForTheirFiles) {
    for (QAction* item : {Part<QAction>(*form, "exportCatalogueAction"),
                          Part<QAction>(*form, "exportSelectionAction")}) {
        // No name means that the file dialog is cancelled, so each export ends after asking. The
        // request is recorded all the same.
        dialogs.names = {std::nullopt};
        item->trigger();
    }
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Export Catalogue as CSV");
    EXPECT_EQ(dialogs.fileRequests[1].title, "Export Selection as CSV");
}

} // namespace
} // namespace kavro
