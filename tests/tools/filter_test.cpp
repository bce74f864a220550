/*
 * Checks the filter over the catalogue: which rows a typed text finds, and that the rows shown
 * stay right while tracks are added, removed, sorted or edited. Most tests run twice, once with
 * the rows looked up at once and once in the background, and must give the same result both ways.
 * The fixture fills a small catalogue, and type() sets a text and waits for the filter to settle;
 * after a change to the catalogue a test has to call settle() itself before it reads the rows.
 * Further tests take the word splitter and the index on their own, without a filter.
 */
#include "catalog/core/ordering.h"
#include "commands/catalogue_editing.h"
#include "selection/selection_drag.h"
#include "state_fixture.h"
#include "tools/catalogue_filter.h"
#include "tools/catalogue_watch.h"
#include "tools/filter_index.h"
#include "tools/filter_scan.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavro {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Rows = std::vector<std::string>;

// The four names a typed word can be found in.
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

// The filter of a small catalogue, at once or, as in a large one, in the background.
class FilterFixture : public StateTest {
protected:
    // The second argument is the number of rows from which the filter works in the background.
    // With 0 even these five rows do; with the usual limit they are looked up at once.
    explicit FilterFixture(bool background)
        : filter(watch, background ? 0 : CatalogueFilter::BackgroundFrom) {
        // The filter exists before the tracks do, so it takes each of them in as an addition to
        // the catalogue.
        for (const Named& n : Catalogue)
            add(n);
        type("");
    }

    // Once the rows have been looked for.
    void settle() {
        // No event loop runs in a test, so events are processed here until the filter is no longer
        // busy; a result handed over as an event would otherwise never arrive. The deadline of 10
        // seconds turns a hang into a failure.
        QDeadlineTimer deadline(10000);
        while (filter.busy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        // ASSERT leaves this helper only, not the test that called it, so after a timeout the test
        // goes on with the rows as they are.
        ASSERT_FALSE(filter.busy());
    }
    // Tests that want a change to fall in the middle of a search call setText themselves instead.
    void type(const char* text) {
        filter.setText(text);
        settle();
    }

    // The names are stored byte for byte as given, which lets a test add text in another encoding.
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

    // Must stay above the filter: members are made in the order they are declared, and the filter
    // is built on the watch.
    CatalogueWatch watch{state};
    CatalogueFilter filter;
};

class FilterTest : public FilterFixture, public testing::WithParamInterface<bool> {
protected:
    FilterTest() : FilterFixture(GetParam()) {}
};

// Bool() gives false and then true: at once, then in the background.
INSTANTIATE_TEST_SUITE_P(AtOnceAndInTheBackground, FilterTest, testing::Bool());

// The expected track names stand in catalogue order, since the comparison is by position.
struct TypedCase {
    const char* typed;
    Rows shown;
};

class TypedTextTest : public FilterFixture,
                      public testing::WithParamInterface<std::tuple<TypedCase, bool>> {
protected:
    // The second part of the parameter says whether this run works in the background.
    TypedTextTest() : FilterFixture(std::get<1>(GetParam())) {}
    const TypedCase& typed() const { return std::get<0>(GetParam()); }
};

TEST_P(TypedTextTest, ShowsTheRowsHoldingEveryWord) {
    type(typed().typed);
    EXPECT_THAT(shown(), ElementsAreArray(typed().shown)) << typed().typed;
}

// Before the index is made the rows' names are read one by one, and find the same rows.
TEST_P(TypedTextTest, ReadingEveryRowFindsWhatTheIndexFinds) {
    // Both ways answer with row numbers of the catalogue, so the two results can be compared
    // directly. The index is made here from the songs and owes nothing to the fixture's filter.
    FilterIndex index;
    index.assign(state.all.songs());
    const std::vector<std::string> words = FilterWords(typed().typed);
    EXPECT_EQ(ScanMatching(state.all.songs(), words), index.matching(words)) << typed().typed;
}

// A row must hold each word, but each may lie in a different name: "mira harbour" finds Night
// Train by its artist Mira and its album Live at the Harbour. A word may also be part of a longer
// one, so "rain" finds Train, and "ra in" finds the same rows as "rain" because both pieces lie
// within it.
INSTANTIATE_TEST_SUITE_P(
    Words, TypedTextTest,
    testing::Combine(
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
                        TypedCase{"mirablue", {}}, TypedCase{"songcd017", {}},
                        // Words repeated, and many of them.
                        TypedCase{"rain rain RAIN song rain", {"Rain Song"}},
                        TypedCase{"r a i n s o n g rain song so on", {"Rain Song"}}),
        testing::Bool()));

TEST_P(FilterTest, AWordThatGrowsAndShrinksAgainShowsWhatItShowedBefore) {
    // Low Tide has an r in The Lanterns and in Harbour but no "ra" anywhere, so it drops out at
    // the second letter and has to come back when the text shrinks to "r".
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
    // One filter goes through all the steps. A filter that only narrowed down its last result
    // would fail where the text gets shorter, and at the end, where "t" replaces "r" and brings
    // Low Tide without Rain Song.
    for (const auto& [typed, rows] : steps) {
        type(typed);
        EXPECT_THAT(shown(), ElementsAreArray(rows)) << typed;
    }
}

// The signal tells of a change between filtering and not filtering, not of each new text: three
// texts give two signals. The empty text typed by the fixture came before the connection and is
// not counted.
TEST_P(FilterTest, ClearingTheTextEndsTheFilter) {
    std::vector<bool> active;
    QObject::connect(&filter, &CatalogueFilter::activeChanged,
                     [&](bool now) { active.push_back(now); });
    type("rain");
    EXPECT_TRUE(filter.active());
    type("rain song");
    // Blanks hold no word and so end the filter just as an empty text does. The shown list is then
    // empty, not a copy of the catalogue.
    type("   ");
    EXPECT_FALSE(filter.active());
    EXPECT_EQ(filter.shown().count(), 0);
    EXPECT_THAT(active, ElementsAre(true, false));
}

// Mira is the artist of two of the five tracks. The second number stays at the size of the
// catalogue, also when nothing is found.
TEST_P(FilterTest, TheTotalsLineCountsTheRowsShownOfAll) {
    std::string total;
    QObject::connect(&filter, &CatalogueFilter::totalChanged,
                     [&](const std::string& text) { total = text; });
    type("mira");
    EXPECT_EQ(total, "2 of 5 tracks");
    type("zebra");
    EXPECT_EQ(total, "0 of 5 tracks");
}

TEST_P(FilterTest, RowsFollowTheCatalogueOrder) {
    // Each of the five rows has an a in one of its names, so the whole catalogue is shown and its
    // order can be read from the rows.
    type("a");
    // For these rows this order is that of the track names: Rain Song comes last although its
    // album, Blue Hour, would put it near the front.
    SortCatalogue(state, ByAlbumTrack);
    settle();
    EXPECT_THAT(shown(),
                ElementsAre("Gulls", "Low Tide", "Morning Rain", "Night Train", "Rain Song"));
    ReverseOrder(state);
    settle();
    EXPECT_THAT(shown(),
                ElementsAre("Rain Song", "Night Train", "Morning Rain", "Low Tide", "Gulls"));
}

TEST_P(FilterTest, ANewOrderKeepsTheCurrentTrackCurrent) {
    type("rain");
    // The row number belongs to the order before sorting. Afterwards Morning Rain is the first of
    // the three shown rows, so the current row has to move from 1 to 0 with its track.
    filter.shown().setCurrentRow(1); // Morning Rain
    SortCatalogue(state, ByAlbumTrack);
    settle();
    ASSERT_EQ(filter.shown().currentRow(), 0);
    EXPECT_EQ(filter.shown().song(0)->Track.str(), "Morning Rain");
}

TEST_P(FilterTest, DeletingShownRowsTakesTheirTracksOutOfTheCatalogue) {
    type("rain");
    selectRows({0}); // Rain Song is in the selection too
    filter.shown().setCurrentRow(0);
    filter.shown().setSelected(0, true);
    // The command asks before it deletes, so the answer has to be waiting before the call.
    dialogs.answers = {ResultYes};
    DeleteSelectedTracks(state, filter.shown());
    settle();
    EXPECT_EQ(dialogs.asked.back().text, "Delete the selected Song from the Database ?");
    EXPECT_THAT(shown(), ElementsAre("Morning Rain", "Night Train"));
    EXPECT_EQ(filter.shown().currentRow(), 0);
    EXPECT_EQ(state.all.count(), 4);
    // Looks for a null entry: -1 means that no emptied place was left behind in the catalogue.
    EXPECT_EQ(state.all.find(nullptr), -1);
    EXPECT_EQ(state.sel.count(), 0);
    // The rows hidden by the filter were never touched.
    type("");
    EXPECT_THAT(catalogue(), ElementsAre("Stone Garden", "The Lanterns", "Mira", "Blue Monday"));
}

TEST_P(FilterTest, DraggingAndInsertTakeTheShownRowsSelected) {
    type("harbour");
    filter.shown().setSelected(0, true);
    filter.shown().setSelected(1, true);
    // Rows 0 and 1 of the shown list are rows 2 and 3 of the catalogue. Taken as catalogue rows
    // they would bring Mira's Rain Song and Stone Garden instead.
    DropTracks(state, filter.shown(), 0);
    EXPECT_THAT(selection(), ElementsAre("1 The Lanterns", "2 Mira"));
    type("gulls");
    filter.shown().setSelected(0, true);
    AppendCatalogueSelection(state, filter.shown());
    EXPECT_THAT(selection(), ElementsAre("1 The Lanterns", "2 Mira", "3 Blue Monday"));
}

TEST_P(FilterTest, EditingAShownRowChangesItsTrackAndWhatTheFilterFinds) {
    type("tide");
    filter.shown().setCurrentRow(0);
    // An edit gives artist, album and track, in that order; here only the track name changes.
    dialogs.edits = {ScriptedDialogs::Edit{"The Lanterns", "Harbour", "High Water"}};
    EditCurrentRow(state, filter.shown(), dialogs);
    settle();
    EXPECT_TRUE(state.catalogueChanged());
    // The first shown row is row 2 of the catalogue, so the edit has to land there.
    EXPECT_EQ(state.all.song(2)->Track.str(), "High Water");
    EXPECT_THAT(shown(), ElementsAre("High Water")); // the row stays until the text changes
    // This is the text already set; given again, it must no longer find the renamed track.
    type("tide");
    EXPECT_THAT(shown(), ElementsAre());
    type("water");
    EXPECT_THAT(shown(), ElementsAre("High Water"));
}

// The edit goes through the selection's list and not through the filter's, yet the new name must
// be found and the old one must not.
TEST_P(FilterTest, EditsThroughTheSelectionAreFoundToo) {
    type("gulls");
    selectRows({4});
    state.sel.setCurrentRow(0);
    dialogs.edits = {ScriptedDialogs::Edit{"Blue Monday", "", "Puffins"}};
    EditCurrentRow(state, state.sel, dialogs);
    settle();
    type("puffins");
    EXPECT_THAT(shown(), ElementsAre("Puffins"));
    type("gulls");
    EXPECT_THAT(shown(), ElementsAre());
}

// "mira" shows catalogue rows 0 and 3, so shown row 1 is row 3 of the catalogue. Both the current
// row and the chosen one are carried over by track and outlast the end of the filter.
TEST_P(FilterTest, TheShownCurrentRowIsTheCataloguesAndTheChosenRowsStayChosen) {
    type("mira");
    filter.shown().setCurrentRow(1);
    filter.shown().setSelected(1, true);
    EXPECT_EQ(state.all.currentRow(), 3); // Night Train, as the player takes it
    type("");
    EXPECT_EQ(state.all.currentRow(), 3);
    EXPECT_EQ(state.all.selectedRows(), std::vector<int>{3});
}

TEST_P(FilterTest, TracksAddedOrTakenOutShowAtOnce) {
    type("harbour");
    // Matches by its artist and goes to the end of the catalogue, as row 5.
    add({"CD040", "Harbour Lights", "", "Foghorn"});
    settle();
    EXPECT_THAT(shown(), ElementsAre("Low Tide", "Night Train", "Foghorn"));
    RemoveTracks(state, {2}); // Low Tide, one row
    settle();
    EXPECT_THAT(shown(), ElementsAre("Night Train", "Foghorn"));
    // With Low Tide gone, rows 2 and 3 are Night Train and Gulls: one removal takes a shown and a
    // hidden row together.
    RemoveTracks(state, {2, 3}); // Night Train and Gulls at once
    settle();
    EXPECT_THAT(shown(), ElementsAre("Foghorn"));
    // The text stays set while the catalogue is empty, so the track added next is filtered as
    // well.
    ClearCatalogue(state);
    settle();
    EXPECT_THAT(shown(), ElementsAre());
    add({"CD050", "Harbour Master", "", "Ropes"});
    settle();
    EXPECT_THAT(shown(), ElementsAre("Ropes"));
}

// The search may still be running when the rows shift. Over the first five rows it would answer 2
// and 3; once Low Tide is removed those are Night Train and Gulls, and Foghorn, added meanwhile,
// is missing. An answer from before the changes can therefore not be used as it stands.
TEST_P(FilterTest, ChangesWhileTheRowsAreLookedForAreTakenIn) {
    filter.setText("harbour"); // not waited for
    add({"CD040", "Harbour Lights", "", "Foghorn"});
    RemoveTracks(state, {2}); // Low Tide
    settle();
    EXPECT_THAT(shown(), ElementsAre("Night Train", "Foghorn"));
    filter.setText("rain");
    filter.setText("harbour lights"); // the newer text wins over one still looked for
    settle();
    EXPECT_THAT(shown(), ElementsAre("Foghorn"));
}

TEST_P(FilterTest, NamesMatchAsTheWindowShowsThem) {
    add({"CD060", "Caf\xE9 Noir", "", "Cr\xE8me"});  // Windows-1252, shown as café, crème
    add({"CD061", "Caf\xC3\xA9 Blanc", "", "Lait"}); // UTF-8
    // The typed é is two bytes, while the first track holds it as one, so a plain comparison of
    // bytes would miss that track. shown() still returns the stored bytes, hence the unconverted
    // name in the expectation.
    type("caf\xC3\xA9");
    EXPECT_THAT(shown(), ElementsAre("Cr\xE8me", "Lait"));
    // Letters beyond a to z keep their case.
    type("CAF\xC3\x89");
    EXPECT_THAT(shown(), ElementsAre());
}

// Folding touches A to Z and leaves other bytes alone, so in the second text only the T changes.
// In the last one, b and B become one word, and words of equal length come in alphabetical order:
// aa, then a, then b.
TEST(FilterWords, SplitAtBlanksAndFoldAToZ) {
    EXPECT_THAT(FilterWords("  Rain\tSONG  x "), ElementsAre("rain", "song", "x"));
    EXPECT_THAT(FilterWords("\xC3\x89T\xC3\x89"), ElementsAre("\xC3\x89t\xC3\x89"));
    EXPECT_THAT(FilterWords(" \t "), ElementsAre());
    // Each word once, the longest first.
    EXPECT_THAT(FilterWords("b a B aa A b"), ElementsAre("aa", "a", "b"));
}

// The index on its own: the rows it answers follow the list through every kind of change.
class FilterIndexTest : public StateTest {
protected:
    std::vector<std::uint32_t> find(const char* text) { return index.matching(FilterWords(text)); }

    FilterIndex index;
};

// The index keeps no watch on the list: each change is reported to it by hand, with row numbers
// that fit the list at that moment.
TEST_F(FilterIndexTest, FollowsInsertionsRemovalsNewOrdersAndEdits) {
    addTracks(4); // A0 .. A3
    index.assign(state.all.songs());
    EXPECT_THAT(find("a2"), ElementsAre(2));
    addTrack(); // A4, at the end
    // Called once the list already holds the new song: first new row, then number of rows.
    index.insert(state.all.songs(), 4, 1);
    EXPECT_THAT(find("a4"), ElementsAre(4));
    EXPECT_THAT(find("a"), ElementsAre(0, 1, 2, 3, 4));
    // Takes the first row and a count. The catalogue itself is left as it is; the vector below
    // stands for the list after the removal, in which A3 has moved from row 3 to row 1.
    index.erase(1, 2); // A1 and A2 are about to go
    std::vector<TSong*> kept = {state.all.song(0), state.all.song(3), state.all.song(4)};
    EXPECT_THAT(find("a3"), ElementsAre(1));
    const std::vector<TSong*> reversed = {kept[2], kept[1], kept[0]};
    // Takes the old order and the new one. A4 goes from row 2 to 0, A0 from 0 to 2, and A3 stays
    // in the middle.
    index.reorder(kept, reversed);
    EXPECT_THAT(find("a0"), ElementsAre(2));
    EXPECT_THAT(find("a4"), ElementsAre(0));
    reversed[1]->Track = HeapText("Renamed");
    // The song was changed in place, so the index has to be told which row to read again.
    index.refresh(reversed, 1);
    EXPECT_THAT(find("renamed"), ElementsAre(1));
    EXPECT_THAT(find("t3"), ElementsAre());
    // A text without words leaves nothing to fail on, so each remaining row is answered.
    EXPECT_THAT(find(""), ElementsAre(0, 1, 2));
}

// Ten songs are renamed in turn, 500 times each. The last round, 4999, falls on row 9, since 4999
// % 10 is 9.
TEST_F(FilterIndexTest, ManyEditsDoNotMakeItGrowWithoutEnd) {
    addTracks(10);
    index.assign(state.all.songs());
    const std::size_t made = index.bytes();
    for (int round = 0; round < 5000; ++round) {
        state.all.song(round % 10)->Track = HeapText("edit " + std::to_string(round));
        index.refresh(state.all.songs(), static_cast<std::size_t>(round % 10));
    }
    EXPECT_THAT(find("edit 4999"), ElementsAre(9));
    // The room allowed comes to 40 bytes an edit, 200000 / 5000.
    EXPECT_LT(index.bytes(), made + 200000);
}

} // namespace
} // namespace kavro
