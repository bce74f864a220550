#include "catalog/core/ordering.h"
#include "commands/catalogue_editing.h"
#include "selection/selection_drag.h"
#include "state_fixture.h"
#include "tools/catalogue_filter.h"
#include "tools/catalogue_watch.h"
#include "tools/filter_index.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavro {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Rows = std::vector<std::string>;

struct Named {
    const char* cd;
    const char* artist;
    const char* album;
    const char* track;
};

// A small catalogue with names that share words in different places.
constexpr Named Catalogue[] = {
    {"CD017", "Mira", "Blue Hour", "Rain Song"},
    {"CD021", "Stone Garden", "First Light", "Morning Rain"},
    {"CD033", "The Lanterns", "Harbour", "Low Tide"},
    {"MIX-2", "Mira", "Live at the Harbour", "Night Train"},
    {"CD017", "Blue Monday", "", "Gulls"},
};

class FilterTest : public StateTest {
protected:
    FilterTest() {
        for (const Named& n : Catalogue)
            add(n);
        filter.setText("");
    }

    TSong* add(const Named& n) {
        return AddTrackTo(state, [&](TSong& song) {
            song.CDID.assign(n.cd);
            song.FileName = PathText(std::string(n.artist) + "\\" + n.track + ".MP3");
            song.Artist = HeapText(n.artist);
            song.Album = HeapText(n.album);
            song.Track = HeapText(n.track);
            SetPlayTime(song, 200);
        });
    }

    // The track names of the rows the filter shows, in their order.
    Rows shown() const {
        Rows rows;
        for (const TSong* song : filter.shown().songs())
            rows.push_back(song->Track.str());
        return rows;
    }

    CatalogueWatch watch{state};
    CatalogueFilter filter{watch};
};

struct TypedCase {
    const char* typed;
    Rows shown;
};

class TypedTextTest : public FilterTest, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedTextTest, ShowsTheRowsHoldingEveryWord) {
    filter.setText(GetParam().typed);
    EXPECT_THAT(shown(), ElementsAreArray(GetParam().shown)) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(
    Words, TypedTextTest,
    testing::Values(TypedCase{"rain", {"Rain Song", "Morning Rain", "Night Train"}},
                    TypedCase{"RAIN", {"Rain Song", "Morning Rain", "Night Train"}}, // case
                    TypedCase{"rAiN sOnG", {"Rain Song"}},
                    TypedCase{"song rain", {"Rain Song"}},             // words in any order
                    TypedCase{"mira harbour", {"Night Train"}},        // artist and album
                    TypedCase{"harbour", {"Low Tide", "Night Train"}}, // part of a word
                    TypedCase{"cd017", {"Rain Song", "Gulls"}},        // the CD ID
                    TypedCase{"mix-2 train", {"Night Train"}},
                    TypedCase{"  blue \t hour ", {"Rain Song"}}, // blanks around words
                    TypedCase{"blue", {"Rain Song", "Gulls"}},
                    TypedCase{"rain zebra", {}}, // a word found nowhere
                    TypedCase{"ra in", {"Rain Song", "Morning Rain", "Night Train"}},
                    // A word must lie within one name, not across two.
                    TypedCase{"mirablue", {}}, TypedCase{"songcd017", {}}));

TEST_F(FilterTest, AWordThatGrowsAndShrinksAgainShowsWhatItShowedBefore) {
    const Rows withR = {"Rain Song", "Morning Rain", "Low Tide", "Night Train"};
    const Rows withRain = {"Rain Song", "Morning Rain", "Night Train"};
    const std::vector<std::pair<const char*, Rows>> steps = {
        {"r", withR},
        {"ra", withRain},
        {"rain", withRain},
        {"rain s", {"Rain Song", "Morning Rain"}},
        {"rain so", {"Rain Song"}},
        {"rain s", {"Rain Song", "Morning Rain"}},
        {"rain", withRain},
        {"r", withR},
        {"t", {"Morning Rain", "Low Tide", "Night Train"}},
    };
    for (const auto& [typed, rows] : steps) {
        filter.setText(typed);
        EXPECT_THAT(shown(), ElementsAreArray(rows)) << typed;
    }
}

TEST_F(FilterTest, ClearingTheTextEndsTheFilter) {
    std::vector<bool> active;
    QObject::connect(&filter, &CatalogueFilter::activeChanged,
                     [&](bool now) { active.push_back(now); });
    filter.setText("rain");
    EXPECT_TRUE(filter.active());
    filter.setText("rain song");
    filter.setText("   ");
    EXPECT_FALSE(filter.active());
    EXPECT_EQ(filter.shown().count(), 0);
    EXPECT_THAT(active, ElementsAre(true, false));
}

TEST_F(FilterTest, TheTotalsLineCountsTheRowsShownOfAll) {
    std::string total;
    QObject::connect(&filter, &CatalogueFilter::totalChanged,
                     [&](const std::string& text) { total = text; });
    filter.setText("mira");
    EXPECT_EQ(total, "2 of 5 tracks");
    filter.setText("zebra");
    EXPECT_EQ(total, "0 of 5 tracks");
}

TEST_F(FilterTest, RowsFollowTheCatalogueOrder) {
    filter.setText("a");
    SortCatalogue(state, ByAlbumTrack);
    EXPECT_THAT(shown(),
                ElementsAre("Gulls", "Low Tide", "Morning Rain", "Night Train", "Rain Song"));
    ReverseOrder(state);
    EXPECT_THAT(shown(),
                ElementsAre("Rain Song", "Night Train", "Morning Rain", "Low Tide", "Gulls"));
}

TEST_F(FilterTest, ANewOrderKeepsTheCurrentTrackCurrent) {
    filter.setText("rain");
    filter.shown().setCurrentRow(1); // Morning Rain
    SortCatalogue(state, ByAlbumTrack);
    ASSERT_EQ(filter.shown().currentRow(), 0);
    EXPECT_EQ(filter.shown().song(0)->Track.str(), "Morning Rain");
}

TEST_F(FilterTest, DeletingShownRowsTakesTheirTracksOutOfTheCatalogue) {
    filter.setText("rain");
    selectRows({0}); // Rain Song is in the selection too
    filter.shown().setCurrentRow(0);
    filter.shown().setSelected(0, true);
    dialogs.answers = {ResultYes};
    DeleteSelectedTracks(state, filter.shown());
    EXPECT_EQ(dialogs.asked.back().text, "Delete the selected Song from the Database ?");
    EXPECT_THAT(shown(), ElementsAre("Morning Rain", "Night Train"));
    EXPECT_EQ(filter.shown().currentRow(), 0);
    EXPECT_EQ(state.all.count(), 4);
    EXPECT_EQ(state.all.find(nullptr), -1);
    EXPECT_EQ(state.sel.count(), 0);
    // The rows hidden by the filter were never touched.
    filter.setText("");
    EXPECT_THAT(catalogue(), ElementsAre("Stone Garden", "The Lanterns", "Mira", "Blue Monday"));
}

TEST_F(FilterTest, DraggingAndInsertTakeTheShownRowsSelected) {
    filter.setText("harbour");
    filter.shown().setSelected(0, true);
    filter.shown().setSelected(1, true);
    DropTracks(state, filter.shown(), 0);
    EXPECT_THAT(selection(), ElementsAre("1 The Lanterns", "2 Mira"));
    filter.setText("gulls");
    filter.shown().setSelected(0, true);
    AppendCatalogueSelection(state, filter.shown());
    EXPECT_THAT(selection(), ElementsAre("1 The Lanterns", "2 Mira", "3 Blue Monday"));
}

TEST_F(FilterTest, EditingAShownRowChangesItsTrackAndWhatTheFilterFinds) {
    filter.setText("tide");
    filter.shown().setCurrentRow(0);
    dialogs.edits = {ScriptedDialogs::Edit{"The Lanterns", "Harbour", "High Water"}};
    EditCurrentRow(state, filter.shown(), dialogs);
    EXPECT_TRUE(state.catalogueChanged());
    EXPECT_EQ(state.all.song(2)->Track.str(), "High Water");
    EXPECT_THAT(shown(), ElementsAre("High Water")); // the row stays until the text changes
    filter.setText("tide");
    EXPECT_THAT(shown(), ElementsAre());
    filter.setText("water");
    EXPECT_THAT(shown(), ElementsAre("High Water"));
}

TEST_F(FilterTest, EditsThroughTheSelectionAreFoundToo) {
    filter.setText("gulls");
    selectRows({4});
    state.sel.setCurrentRow(0);
    dialogs.edits = {ScriptedDialogs::Edit{"Blue Monday", "", "Puffins"}};
    EditCurrentRow(state, state.sel, dialogs);
    filter.setText("puffins");
    EXPECT_THAT(shown(), ElementsAre("Puffins"));
    filter.setText("gulls");
    EXPECT_THAT(shown(), ElementsAre());
}

TEST_F(FilterTest, TheShownCurrentRowIsTheCataloguesAndTheChosenRowsStayChosen) {
    filter.setText("mira");
    filter.shown().setCurrentRow(1);
    filter.shown().setSelected(1, true);
    EXPECT_EQ(state.all.currentRow(), 3); // Night Train, as the player takes it
    filter.setText("");
    EXPECT_EQ(state.all.currentRow(), 3);
    EXPECT_EQ(state.all.selectedRows(), std::vector<int>{3});
}

TEST_F(FilterTest, TracksAddedOrTakenOutShowAtOnce) {
    filter.setText("harbour");
    add({"CD040", "Harbour Lights", "", "Foghorn"});
    EXPECT_THAT(shown(), ElementsAre("Low Tide", "Night Train", "Foghorn"));
    RemoveTracks(state, {2}); // Low Tide, one row
    EXPECT_THAT(shown(), ElementsAre("Night Train", "Foghorn"));
    RemoveTracks(state, {2, 3}); // Night Train and Gulls at once
    EXPECT_THAT(shown(), ElementsAre("Foghorn"));
    ClearCatalogue(state);
    EXPECT_THAT(shown(), ElementsAre());
    add({"CD050", "Harbour Master", "", "Ropes"});
    EXPECT_THAT(shown(), ElementsAre("Ropes"));
}

TEST_F(FilterTest, NamesMatchAsTheWindowShowsThem) {
    add({"CD060", "Caf\xE9 Noir", "", "Cr\xE8me"});  // Windows-1252, shown as café, crème
    add({"CD061", "Caf\xC3\xA9 Blanc", "", "Lait"}); // UTF-8
    filter.setText("caf\xC3\xA9");
    EXPECT_THAT(shown(), ElementsAre("Cr\xE8me", "Lait"));
    // Letters beyond a to z keep their case.
    filter.setText("CAF\xC3\x89");
    EXPECT_THAT(shown(), ElementsAre());
}

TEST(FilterWords, SplitAtBlanksAndFoldAToZ) {
    EXPECT_THAT(FilterWords("  Rain\tSONG  x "), ElementsAre("rain", "song", "x"));
    EXPECT_THAT(FilterWords("\xC3\x89T\xC3\x89"), ElementsAre("\xC3\x89t\xC3\x89"));
    EXPECT_THAT(FilterWords(" \t "), ElementsAre());
}

// The index on its own: the rows it answers follow the list through every kind of change.
class FilterIndexTest : public StateTest {
protected:
    std::vector<std::uint32_t> find(const char* text) { return index.matching(FilterWords(text)); }

    FilterIndex index;
};

TEST_F(FilterIndexTest, FollowsInsertionsRemovalsNewOrdersAndEdits) {
    addTracks(4); // A0 .. A3
    index.assign(state.all.songs());
    EXPECT_THAT(find("a2"), ElementsAre(2));
    addTrack(); // A4, at the end
    index.insert(state.all.songs(), 4, 1);
    EXPECT_THAT(find("a4"), ElementsAre(4));
    EXPECT_THAT(find("a"), ElementsAre(0, 1, 2, 3, 4));
    index.erase(1, 2); // A1 and A2 are about to go
    std::vector<TSong*> kept = {state.all.song(0), state.all.song(3), state.all.song(4)};
    EXPECT_THAT(find("a3"), ElementsAre(1));
    const std::vector<TSong*> reversed = {kept[2], kept[1], kept[0]};
    index.reorder(kept, reversed);
    EXPECT_THAT(find("a0"), ElementsAre(2));
    EXPECT_THAT(find("a4"), ElementsAre(0));
    reversed[1]->Track = HeapText("Renamed");
    index.refresh(reversed, 1);
    EXPECT_THAT(find("renamed"), ElementsAre(1));
    EXPECT_THAT(find("t3"), ElementsAre());
    EXPECT_THAT(find(""), ElementsAre(0, 1, 2));
}

TEST_F(FilterIndexTest, ManyEditsDoNotMakeItGrowWithoutEnd) {
    addTracks(10);
    index.assign(state.all.songs());
    const std::size_t made = index.bytes();
    for (int round = 0; round < 5000; ++round) {
        state.all.song(round % 10)->Track = HeapText("edit " + std::to_string(round));
        index.refresh(state.all.songs(), static_cast<std::size_t>(round % 10));
    }
    EXPECT_THAT(find("edit 4999"), ElementsAre(9));
    EXPECT_LT(index.bytes(), made + 200000);
}

} // namespace
} // namespace kavro
