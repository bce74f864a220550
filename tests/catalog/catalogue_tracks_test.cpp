/*
 * Checks that adding, removing and clearing tracks keep the catalogue list, the key index, the
 * selection and the change flags in step. The operations work on the fixture's state, which
 * GoogleTest builds afresh for each test, so row numbers and counts start from an empty catalogue.
 */
#include "catalog/catalogue_tracks.h"

#include "catalog/song.h"
#include "selection/selection_list.h"
#include "state_fixture.h"

namespace kavro {
namespace {

TEST_F(StateTest, AddedTracksJoinTheListAndTheKeyIndexAfterTheRowsThere) {
    addTracks(2);
    state.all.setCurrentRow(1);
    int made = 0;
    const std::vector<TSong*> added = AddTracks(state, [&](TSong& song) {
        // The third call returns false, which ends the adding; the song passed to it is not among
        // the two added.
        if (made == 2)
            return false;
        song.Artist = HeapText("New" + std::to_string(made));
        // The count goes up only here, after Artist has used it, so New0 goes with NEW0.MP3.
        song.FileName = HeapText("NEW" + std::to_string(made++) + ".MP3");
        return true;
    });
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(catalogue(), (std::vector<std::string>{"A0", "A1", "New0", "New1"}));
    EXPECT_EQ(state.all.currentRow(), 1);
    EXPECT_EQ(state.keyIndex.size(), 4u);
    for (TSong* song : added)
        EXPECT_EQ(state.keyIndex.find(TrackKey(*song)), song);
    EXPECT_TRUE(state.CatalogueChanged);
}

TEST_F(StateTest, AddingNothingChangesNothing) {
    EXPECT_TRUE(AddTracks(state, [](TSong&) { return false; }).empty());
    EXPECT_EQ(state.all.count(), 0);
    EXPECT_FALSE(state.CatalogueChanged);
}

TEST_F(StateTest, RemovedTracksLeaveTheSelectionAndTheKeyIndex) {
    addTracks(5);
    selectRows({4, 1, 3});
    ShowSelectionTotals(state);
    // Keys are taken before the removal, because afterwards row 1 holds A2.
    const std::string key0 = TrackKey(*state.all.song(0));
    const std::string key1 = TrackKey(*state.all.song(1));
    RemoveTracks(state, {4, 1});
    EXPECT_EQ(catalogue(), (std::vector<std::string>{"A0", "A2", "A3"}));
    // Rows 4 and 1 held A4 and A1, so of the three selected only A3 is left, numbered 1.
    EXPECT_EQ(selection(), (std::vector<std::string>{"1 A3"}));
    EXPECT_EQ(state.selTotal().text, "VKUP. 1 PESNI,,  2.9MB, Vreme     : 03:20");
    EXPECT_EQ(state.keyIndex.size(), 3u);
    EXPECT_EQ(state.keyIndex.find(key1), nullptr);
    EXPECT_NE(state.keyIndex.find(key0), nullptr);
    EXPECT_TRUE(state.CatalogueChanged);
    EXPECT_TRUE(state.SelectionChanged);
}

TEST_F(StateTest, RemovingTracksOutsideTheSelectionKeepsIt) {
    addTracks(3);
    selectRows({0});
    // Cleared after selecting, so that the check below sees only what RemoveTracks does to the
    // flag.
    state.SelectionChanged = false;
    RemoveTracks(state, {2});
    EXPECT_EQ(selection(), (std::vector<std::string>{"1 A0"}));
    EXPECT_FALSE(state.SelectionChanged);
}

TEST_F(StateTest, ClearingTheCatalogueEmptiesTheSelectionToo) {
    addTracks(3);
    selectRows({2, 0});
    // Shows the totals of two tracks first, so the zeros expected below must come from
    // ClearCatalogue.
    ShowSelectionTotals(state);
    ClearCatalogue(state);
    EXPECT_EQ(state.all.count(), 0);
    EXPECT_EQ(state.sel.count(), 0);
    EXPECT_EQ(state.keyIndex.size(), 0u);
    EXPECT_EQ(state.selTotal().text, "VKUP. 0 PESNI,,  0.0MB, Vreme     : 00:00");
}

} // namespace
} // namespace kavro
