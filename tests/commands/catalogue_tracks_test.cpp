#include "commands/catalogue_tracks.h"

#include "catalog/core/song.h"
#include "platform/processes.h"
#include "selection/selection_list.h"
#include "state_fixture.h"

#include <stdexcept>

namespace kavro {
namespace {

TEST_F(StateTest, AddedTracksJoinTheListAndTheKeyIndexAfterTheRowsThere) {
    addTracks(2);
    state.all.setCurrentRow(1);
    int made = 0;
    const std::vector<TSong*> added = AddTracks(state, [&](TSong& song) {
        if (made == 2)
            return false;
        song.Artist = HeapText("New" + std::to_string(made));
        song.FileName = PathText("NEW" + std::to_string(made++) + ".MP3");
        return true;
    });
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(catalogue(), (std::vector<std::string>{"A0", "A1", "New0", "New1"}));
    EXPECT_EQ(state.all.currentRow(), 1);
    EXPECT_EQ(state.catalogue.keys().size(), 4u);
    for (TSong* song : added)
        EXPECT_EQ(state.catalogue.keys().find(TrackKey(*song)), song);
    EXPECT_TRUE(state.catalogueChanged());
}

// Many records are made on a few threads, each filled with its own index and the record before
// it when the same thread made that; they join the catalogue in the order of their indexes.
TEST_F(StateTest, ManyTracksAreMadeAtOnceInOrder) {
    constexpr std::size_t Count = 20000;
    std::vector<const TSong*> previousOf(Count);
    NewTracks tracks;
    tracks.make(Count, [&](std::size_t i, TSong& song, const TSong* previous) {
        song.Size = static_cast<std::int32_t>(i);
        song.Artist = HeapText("A" + std::to_string(i / 12));
        song.FileName = PathText("F" + std::to_string(i) + ".MP3");
        previousOf[i] = previous;
    });
    tracks.make(1, [](std::size_t, TSong& song, const TSong* previous) {
        song.Size = int(Count);
        EXPECT_EQ(previous, nullptr);
    });
    const std::vector<TSong*>& songs = tracks.songs();
    ASSERT_EQ(songs.size(), Count + 1);
    std::size_t sliceStarts = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        ASSERT_EQ(songs[i]->Size, int(i));
        if (previousOf[i] == nullptr) {
            ++sliceStarts;
        } else {
            ASSERT_EQ(previousOf[i], songs[i - 1]);
        }
    }
    EXPECT_EQ(songs[Count]->Size, int(Count));
    EXPECT_GT(sliceStarts, 1u); // more than one thread did the work
    EXPECT_LE(sliceStarts, static_cast<std::size_t>(UsableProcessors())); // one a processor

    const std::vector<TSong*> added = AddTracks(state, tracks);
    EXPECT_TRUE(tracks.songs().empty());
    ASSERT_EQ(state.all.count(), int(Count + 1));
    EXPECT_EQ(state.all.song(int(Count)), added.back());
    EXPECT_EQ(state.catalogue.keys().find(TrackKey(*added[7])), added[7]);
}

// A large catalogue's key index is made beside the window; it is there, whole, once asked for,
// and whatever changes the catalogue waits for it first. Equal keys: the track added last wins.
TEST_F(StateTest, ALargeCatalogueIsIndexedBesideTheRowsAndWhole) {
    constexpr std::size_t Count = 100000;
    constexpr std::size_t Keys = 99991; // tracks from 99991 on repeat the keys of the first ones
    NewTracks tracks;
    tracks.make(Count, [](std::size_t i, TSong& song, const TSong*) {
        song.CDID.assign("CD" + std::to_string(i % Keys % 7));
        song.FileName = PathText("F" + std::to_string(i % Keys) + ".MP3");
    });
    const std::vector<TSong*> added = AddTracks(state, tracks);
    RemoveTracks(state, {20}); // waits for the index
    EXPECT_EQ(state.catalogue.keys().size(), Keys - 1);
    EXPECT_EQ(state.catalogue.keys().find(TrackKey(*added[21])), added[21]);
    EXPECT_EQ(state.catalogue.keys().find(TrackKey(*added[1])), added[Keys + 1]);
    EXPECT_EQ(state.catalogue.keys().find("CD9\tF1.MP3"), nullptr);
    ClearCatalogue(state);
    EXPECT_EQ(state.catalogue.keys().size(), 0u);
}

// A fill that fails on one thread leaves no record behind, whatever the others made.
TEST_F(StateTest, AFailedMakeFreesEveryRecord) {
    const std::size_t records = RecordPool().live();
    const std::size_t texts = TextPool().live();
    {
        NewTracks tracks;
        EXPECT_THROW(tracks.make(20000,
                                 [](std::size_t i, TSong& song, const TSong*) {
                                     song.Track = HeapText("T" + std::to_string(i));
                                     if (i == 15000)
                                         throw std::runtime_error("no room");
                                 }),
                     std::runtime_error);
    }
    EXPECT_EQ(RecordPool().live(), records);
    EXPECT_EQ(TextPool().live(), texts);
    EXPECT_EQ(state.all.count(), 0);
}

TEST_F(StateTest, AddingNothingChangesNothing) {
    EXPECT_TRUE(AddTracks(state, [](TSong&) { return false; }).empty());
    EXPECT_EQ(state.all.count(), 0);
    EXPECT_FALSE(state.catalogueChanged());
}

TEST_F(StateTest, RemovedTracksLeaveTheSelectionAndTheKeyIndex) {
    addTracks(5);
    selectRows({4, 1, 3});
    ShowSelectionTotals(state);
    const std::string key0 = TrackKey(*state.all.song(0));
    const std::string key1 = TrackKey(*state.all.song(1));
    RemoveTracks(state, {4, 1});
    EXPECT_EQ(catalogue(), (std::vector<std::string>{"A0", "A2", "A3"}));
    EXPECT_EQ(selection(), (std::vector<std::string>{"1 A3"}));
    EXPECT_EQ(state.selTotal().text, "VKUP. 1 PESNI,,  2.9MB, Vreme     : 03:20");
    EXPECT_EQ(state.catalogue.keys().size(), 3u);
    EXPECT_EQ(state.catalogue.keys().find(key1), nullptr);
    EXPECT_NE(state.catalogue.keys().find(key0), nullptr);
    EXPECT_TRUE(state.catalogueChanged());
    EXPECT_TRUE(state.selectionChanged());
}

TEST_F(StateTest, RemovingTracksOutsideTheSelectionKeepsIt) {
    addTracks(3);
    selectRows({0});
    state.clearSelectionChanged();
    RemoveTracks(state, {2});
    EXPECT_EQ(selection(), (std::vector<std::string>{"1 A0"}));
    EXPECT_FALSE(state.selectionChanged());
}

TEST_F(StateTest, ClearingTheCatalogueEmptiesTheSelectionToo) {
    addTracks(3);
    selectRows({2, 0});
    ShowSelectionTotals(state);
    ClearCatalogue(state);
    EXPECT_EQ(state.all.count(), 0);
    EXPECT_EQ(state.sel.count(), 0);
    EXPECT_EQ(state.catalogue.keys().size(), 0u);
    EXPECT_EQ(state.selTotal().text, "VKUP. 0 PESNI,,  0.0MB, Vreme     : 00:00");
}

// The catalogue frees its records when it ends, and a state needs no clearing by its holder.
TEST(CatalogueTest, EndingFreesEveryRecord) {
    const std::size_t before = RecordPool().live();
    {
        Catalogue catalogue;
        NewTracks tracks;
        tracks.make(3, [](std::size_t i, TSong& song, const TSong*) {
            song.FileName = PathText("T" + std::to_string(i) + ".MP3");
        });
        catalogue.add(tracks);
        ASSERT_EQ(RecordPool().live(), before + 3);
    }
    EXPECT_EQ(RecordPool().live(), before);
}

TEST_F(StateTest, ReorderShowsTheSameTracksAndKeepsTheKeys) {
    addTracks(3);
    std::vector<TSong*> reversed(state.all.songs().rbegin(), state.all.songs().rend());
    state.catalogue.reorder(reversed);
    EXPECT_EQ(catalogue(), (std::vector<std::string>{"A2", "A1", "A0"}));
    for (TSong* song : reversed)
        EXPECT_EQ(state.catalogue.keys().find(TrackKey(*song)), song);
}

} // namespace
} // namespace kavro
