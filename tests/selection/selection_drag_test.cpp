/*
 * Exercises the ways the selection list is edited: drops from the catalogue, moves within the
 * list, and the Insert and Delete keys. Each test fills a catalogue, puts some of its tracks in
 * the selection, runs one operation and compares the rows, written as number and name, often with
 * the current row and the changed flag. The list passed as the drag's source decides what a drop
 * does: state.all inserts the tracks selected in the catalogue, state.sel moves the current row.
 */
#include "selection/selection_drag.h"

#include "state_fixture.h"

namespace kavro {
namespace {

using Rows = std::vector<std::string>;

// The selection rows drawn as selected when `current` is the current row: that row alone.
std::vector<int> Marked(int current) {
    // A negative row means that there is no current row, so nothing is marked.
    return current < 0 ? std::vector<int>{} : std::vector<int>{current};
}

// The three tracks take rows 2 to 4 in catalogue order and push A2 to A4 down to rows 5 to 7. The
// last inserted row becomes current: 2 + 3 - 1 = 4. Rows count from 0 but the shown numbers from
// 1, so row 7 reads 008.
TEST_F(StateTest, DropInsertsBeforeTheRowAndRenumbersTheRest) {
    addTracks(8);
    selectRows({0, 1, 2, 3, 4});
    selectInCatalogue({5, 6, 7});
    DropOnSelection(state, state.all, 2);
    EXPECT_EQ(selection(), (Rows{"1 A0", "2 A1", "3 A5", "4 A6", "5 A7", "6 A2", "7 A3", "8 A4"}));
    EXPECT_EQ(state.sel.currentRow(), 4);
    EXPECT_EQ(state.sel.selectedRows(), Marked(4));
    EXPECT_EQ(state.sel.text(7), "008\tA4 - T4\t03:20\tCD4");
    EXPECT_TRUE(state.selectionChanged());
    EXPECT_EQ(state.selTotal().text.substr(0, 15), "VKUP. 8 PESNI,,");
}

// A drop row equal to the count is valid and means the end: with two rows, the new tracks land at
// 2 and 3.
TEST_F(StateTest, DropBelowTheLastRowAppends) {
    addTracks(4);
    selectRows({0, 1});
    selectInCatalogue({2, 3});
    DropOnSelection(state, state.all, state.sel.count());
    EXPECT_EQ(selection(), (Rows{"1 A0", "2 A1", "3 A2", "4 A3"}));
    EXPECT_EQ(state.sel.currentRow(), 3);
}

TEST_F(StateTest, InsertKeyAppendsTheCatalogueSelectionAsADropBelowTheLastRow) {
    addTracks(5);
    selectRows({0, 1});
    // The current row is put at the top to show that it has no say in where the tracks go; they
    // still land at the end.
    state.sel.setCurrentRow(0);
    selectInCatalogue({1, 3, 4});
    AppendCatalogueSelection(state);
    EXPECT_EQ(selection(), (Rows{"1 A0", "2 A1", "3 A3", "4 A4"}));
    EXPECT_EQ(dialogs.texts(), Rows{"PesnaA1 - T1 e vekje izbrana !"});
    EXPECT_EQ(state.sel.currentRow(), 3);
    EXPECT_EQ(state.sel.selectedRows(), Marked(3));
    EXPECT_EQ(state.selTotal().text.substr(0, 15), "VKUP. 4 PESNI,,");
}

// A refused track takes up no place: A1 and A2 go to rows 0 and 1, and the track that was already
// there moves to row 2. It is reported once and doesn't stop the tracks after it.
TEST_F(StateTest, DropRefusesATrackAlreadySelectedAndAddsTheOthers) {
    addTrack("CD7", "X\\Y.MP3", "Mira", "Blue");
    addTracks(2);
    selectRows({0});
    selectInCatalogue({0, 1, 2});
    DropOnSelection(state, state.all, 0);
    EXPECT_EQ(selection(), (Rows{"1 A1", "2 A2", "3 Mira"}));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "PesnaMira - Blue e vekje izbrana !");
    EXPECT_EQ(dialogs.asked[0].kind, int(MessageKind::Error));
    EXPECT_EQ(dialogs.asked[0].buttons, ButtonBit(DialogButton::OK));
}

// With nothing inserted, the current row still follows from the drop place: 2 + 0 - 1 = 1. The
// flag is cleared first, so the true seen afterwards comes from the drop, which sets it even
// though the rows stay the same.
TEST_F(StateTest, DropOfOnlyRefusedTracksMarksTheRowBeforeTheDropPlace) {
    addTracks(3);
    selectRows({0, 1, 2});
    state.clearSelectionChanged();
    selectInCatalogue({1});
    DropOnSelection(state, state.all, 2);
    EXPECT_EQ(selection(), (Rows{"1 A0", "2 A1", "3 A2"}));
    EXPECT_EQ(state.sel.currentRow(), 1);
    EXPECT_TRUE(state.selectionChanged());
}

// Unlike a drop whose tracks are all refused, a drop with no tracks at all leaves the changed flag
// unset.
TEST_F(StateTest, DropWithNothingSelectedInTheCatalogueDoesNothing) {
    addTracks(2);
    selectRows({0});
    DropOnSelection(state, state.all, 0);
    EXPECT_EQ(selection(), (Rows{"1 A0"}));
    EXPECT_FALSE(state.selectionChanged());
}

// Both from and dropRow are rows as they stand before the move, with the dragged row still in
// place; current is where that row ends up.
struct MoveCase {
    int from;
    int dropRow;
    Rows after;
    int current;
};

class MoveTest : public StateTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, RowLandsBeforeTheDropRow) {
    addTracks(5);
    selectRows({0, 1, 2, 3, 4});
    // DropOnSelection isn't told which row is dragged; it takes the current one, so this has to be
    // set before the call.
    state.sel.setCurrentRow(GetParam().from);
    DropOnSelection(state, state.sel, GetParam().dropRow);
    EXPECT_EQ(selection(), GetParam().after);
    EXPECT_EQ(state.sel.currentRow(), GetParam().current);
    EXPECT_EQ(state.sel.selectedRows(), Marked(GetParam().current));
    EXPECT_TRUE(state.selectionChanged());
}

// Taking out a row above the drop place shifts the rest up by one, so 0 dropped at 3 ends at 2,
// while 3 dropped at 0 ends at 0. A row dropped on itself moves up one, from 2 to 1, but row 0
// stays where it is.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTest,
    ::testing::Values(MoveCase{0, 3, {"1 A1", "2 A2", "3 A0", "4 A3", "5 A4"}, 2},
                      MoveCase{3, 0, {"1 A3", "2 A0", "3 A1", "4 A2", "5 A4"}, 0},
                      MoveCase{2, 2, {"1 A0", "2 A2", "3 A1", "4 A3", "5 A4"}, 1}, // on itself
                      MoveCase{0, 0, {"1 A0", "2 A1", "3 A2", "4 A3", "5 A4"}, 0},
                      MoveCase{1, 5, {"1 A0", "2 A2", "3 A3", "4 A4", "5 A1"}, 4}, // below last
                      MoveCase{4, 1, {"1 A0", "2 A4", "3 A1", "4 A2", "5 A3"}, 1}));

// Asking whether a drop is possible also moves the mark, so the answer has a side effect on the
// current row.
TEST_F(StateTest, DragOverFromTheCatalogueMarksTheDropRow) {
    addTracks(3);
    selectRows({0, 1});
    EXPECT_TRUE(CanDropOnSelection(state, state.all, 1));
    EXPECT_EQ(state.sel.currentRow(), 1);
    EXPECT_EQ(state.sel.selectedRows(), Marked(1));
    EXPECT_TRUE(
        CanDropOnSelection(state, state.all, 2)); // below the last row: appended, none marked
    EXPECT_EQ(state.sel.currentRow(), -1);
    EXPECT_EQ(state.sel.selectedRows(), Marked(-1));
}

// Here the mark must not follow the pointer: the current row is what tells the later drop which
// row to move.
TEST_F(StateTest, DragOverWithinTheSelectionKeepsTheDraggedRow) {
    addTracks(3);
    selectRows({0, 1, 2});
    state.sel.setCurrentRow(2);
    EXPECT_TRUE(CanDropOnSelection(state, state.sel, 0));
    EXPECT_EQ(state.sel.currentRow(), 2);
}

TEST_F(StateTest, DragFromElsewhereIsRefused) {
    TrackList other{SelectionRow};
    EXPECT_FALSE(CanDropOnSelection(state, other, 0));
}

struct RemoveCase {
    int rows;
    int current;
    Rows after;
    int newCurrent;
};

class RemoveTest : public StateTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveTest, DeleteKeyTakesOutTheCurrentRow) {
    const RemoveCase& c = GetParam();
    addTracks(c.rows);
    std::vector<int> rows(static_cast<std::size_t>(c.rows));
    for (int i = 0; i < c.rows; ++i)
        rows[static_cast<std::size_t>(i)] = i;
    selectRows(rows);
    // Fetched before the removal, because afterwards this row holds another song or none. The song
    // itself outlives its row, and its Number goes back to 0.
    TSong* removed = state.sel.song(c.current);
    state.sel.setCurrentRow(c.current);
    // The answer has to be in place before the call, which asks for confirmation while it runs.
    dialogs.answers = {ResultYes};
    RemoveSelectionRow(state);
    EXPECT_EQ(selection(), c.after);
    EXPECT_EQ(state.sel.currentRow(), c.newCurrent);
    EXPECT_EQ(state.sel.selectedRows(), Marked(c.newCurrent));
    EXPECT_EQ(removed->Number, 0);
    EXPECT_EQ(dialogs.texts(), Rows{"Brisete li pesna od izbor? "});
}

// The current row keeps its index, so the next song moves into it: removing row 1 of 4 leaves 1.
// Removing the last row steps back, from 2 to 1, and an emptied list gives -1.
INSTANTIATE_TEST_SUITE_P(Removals, RemoveTest,
                         ::testing::Values(RemoveCase{4, 1, {"1 A0", "2 A2", "3 A3"}, 1},
                                           RemoveCase{3, 2, {"1 A0", "2 A1"}, 1}, // the last
                                           RemoveCase{1, 0, {}, -1}));            // the only

TEST_F(StateTest, RemovedRowLeavesTheTotalsOfAnEmptySelection) {
    addTracks(1);
    selectRows({0});
    state.sel.setCurrentRow(0);
    dialogs.answers = {ResultYes};
    RemoveSelectionRow(state);
    EXPECT_EQ(state.selTotal().text, "VKUP. 0 PESNI,,  0.0MB, Vreme     : 00:00");
}

TEST_F(StateTest, DeleteKeyAnsweredNoChangesNothing) {
    addTracks(2);
    selectRows({0, 1});
    state.sel.setCurrentRow(0);
    dialogs.answers = {ResultNo};
    RemoveSelectionRow(state);
    EXPECT_EQ(selection(), (Rows{"1 A0", "2 A1"}));
    EXPECT_FALSE(state.selectionChanged());
}

// No row is made current here, so the removal ends before the question and no answer needs
// preparing.
TEST_F(StateTest, DeleteKeyWithoutACurrentRowAsksNothing) {
    addTracks(1);
    selectRows({0});
    RemoveSelectionRow(state);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(state.sel.count(), 1);
}

} // namespace
} // namespace kavro
