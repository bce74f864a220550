/*
 * Checks how tracks on different CDs are paired up as probable duplicates and how a list of such
 * groups follows the catalogue. The tests fill the state from short records, run FindDuplicates
 * over the whole catalogue and compare each group as one string, so that its kind, its members and
 * their order are checked together. A table of pairs fixes the limits of a match; the later tests
 * go on to chains of play times, sorting, row texts and the live list, which is filled by find()
 * and must then keep up through the watch it was built on.
 */
#include "catalog/core/ordering.h"
#include "commands/catalogue_tracks.h"
#include "state_fixture.h"
#include "tools/catalogue_watch.h"
#include "tools/duplicate_list.h"
#include "tools/duplicates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavro {
namespace {

using testing::ElementsAre;

// The default size is the same for each record, so two records that left out size and time would
// match as one size. The tests below therefore give both.
struct Track {
    std::string cd, artist, track;
    int seconds = 200;
    int size = 4194304;
    std::string album = "Album";
};

class DuplicatesTest : public StateTest {
protected:
    // Returns the song as it stands in the catalogue, so a test can look at its stored fields
    // afterwards. The path is joined with a backslash, the form the catalogue keeps.
    TSong* add(const Track& t) {
        return AddTrackTo(state, [&](TSong& song) {
            song.CDID.assign(t.cd);
            song.FileName = PathText(t.artist + "\\" + t.track + ".MP3");
            song.Artist = HeapText(t.artist);
            song.Album = HeapText(t.album);
            song.Track = HeapText(t.track);
            SetPlayTime(song, t.seconds);
            song.Size = t.size;
        });
    }

    // Each group as its kind and its tracks' CDs.
    std::vector<std::string> groups() const {
        std::vector<std::string> found;
        // The search runs anew at each call and keeps the order FindDuplicates gives, which the
        // expectations rely on.
        for (const DuplicateGroup& group : FindDuplicates(state.all.songs()))
            found.push_back(
                std::string(group.kind == DuplicateKind::SameNames ? "names " : "size ") +
                GroupCds(group));
        return found;
    }
};

// An empty list of groups means that the pair must not be reported.
struct PairCase {
    const char* what;
    Track first, second;
    std::vector<std::string> groups;
};

class PairTest : public DuplicatesTest, public testing::WithParamInterface<PairCase> {};

TEST_P(PairTest, GroupsAPairOnlyWhenItIsProbablyOneRecording) {
    add(GetParam().first);
    add(GetParam().second);
    EXPECT_EQ(groups(), GetParam().groups) << GetParam().what;
}

// Sizes 1 and 2 keep a pair from matching by size, so names and time alone decide; the pairs meant
// to match by size share 5000 bytes. Names allow a gap of two seconds: 200 and 202 group, 200 and
// 203 do not. A match by size allows none, so 200 and 201 stay apart, and a size of 0 counts as
// unknown and matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairTest,
    testing::Values(
        PairCase{"alike on two CDs",
                 {"CD1", "Mira", "Rain Song", 200, 1},
                 {"CD2", "Mira", "Rain Song", 200, 2},
                 {"names CD1, CD2"}},
        PairCase{"letter case, blanks and punctuation",
                 {"CD1", "AC/DC", "Back in Black", 255, 1},
                 {"CD2", "ac dc", "back-in-black!", 255, 2},
                 {"names CD1, CD2"}},
        PairCase{"two seconds apart",
                 {"CD1", "Mira", "Rain", 200, 1},
                 {"CD2", "Mira", "Rain", 202, 2},
                 {"names CD1, CD2"}},
        PairCase{"three seconds apart",
                 {"CD1", "Mira", "Rain", 200, 1},
                 {"CD2", "Mira", "Rain", 203, 2},
                 {}},
        PairCase{
            "one CD only", {"CD1", "Mira", "Rain", 200, 1}, {"CD1", "Mira", "Rain", 200, 2}, {}},
        PairCase{
            "another artist", {"CD1", "Mira", "Rain", 200, 1}, {"CD2", "Mara", "Rain", 200, 2}, {}},
        PairCase{"another track",
                 {"CD1", "Mira", "Rain", 200, 1},
                 {"CD2", "Mira", "Rain II", 200, 2},
                 {}},
        PairCase{"no track name to go by",
                 {"CD1", "Mira", " ", 200, 1},
                 {"CD2", "Mira", "--", 200, 2},
                 {}},
        PairCase{"names beyond ASCII",
                 {"CD1", "Caf\xC3\xA9", "No\xC3\xABl", 200, 1},
                 {"CD2", "CAF\xC3\xA9", "no\xC3\xABl", 201, 2},
                 {"names CD1, CD2"}},
        PairCase{"same size and time under other names",
                 {"CD1", "Mira", "Rain", 200, 5000},
                 {"CD2", "Unknown", "Track 01", 200, 5000},
                 {"size CD1, CD2"}},
        PairCase{"same size, other time",
                 {"CD1", "Mira", "Rain", 200, 5000},
                 {"CD2", "Unknown", "Track 01", 201, 5000},
                 {}},
        PairCase{"same time, sizes unknown",
                 {"CD1", "Mira", "Rain", 200, 0},
                 {"CD2", "Unknown", "Track 01", 200, 0},
                 {}},
        // One group is enough when both kinds would hold the same tracks.
        PairCase{"alike and of one size",
                 {"CD1", "Mira", "Rain", 200, 5000},
                 {"CD2", "Mira", "Rain", 200, 5000},
                 {"names CD1, CD2"}}));

// Each time is measured against the one before it, not against the first of the group: 200, 202
// and 204 join in steps of 2. The step from 204 to 300 is 96 seconds and breaks the chain, and 301
// then joins 300.
TEST_F(DuplicatesTest, PlayTimesChainFromOneTrackToTheNext) {
    add({"CD1", "Mira", "Rain", 200, 1});
    add({"CD2", "Mira", "Rain", 202, 2});
    add({"CD3", "Mira", "Rain", 204, 3}); // 4 s from the first, 2 s from the second
    add({"CD4", "Mira", "Rain", 300, 4}); // a live take: a group of its own, of one
    add({"CD5", "Mira", "Rain", 301, 5});
    EXPECT_THAT(groups(), ElementsAre("names CD1, CD2, CD3", "names CD4, CD5"));
}

// The tracks go in out of order, by name and by CD, so the order of the result can only come from
// sorting. Groups by name come before the group by size, although X would sort before Zed.
TEST_F(DuplicatesTest, GroupsComeInOrderOfTheirNamesAndListTheirTracksByCd) {
    add({"CD9", "Zed", "Last", 100, 1});
    add({"CD2", "Abba", "First", 100, 2});
    add({"CD1", "Zed", "Last", 100, 3});
    add({"CD3", "Abba", "First", 100, 4});
    // These two share nothing but 777 bytes and 100 seconds. The four tracks above last 100
    // seconds as well, but their sizes differ, so they stay out of this group.
    add({"CD7", "X", "Y", 100, 777});
    add({"CD4", "Z", "W", 100, 777});
    const std::vector<DuplicateGroup> found = FindDuplicates(state.all.songs());
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(GroupTitle(found[0]), "Abba - First");
    EXPECT_EQ(GroupCds(found[0]), "CD2, CD3");
    EXPECT_EQ(GroupTitle(found[1]), "Zed - Last");
    EXPECT_EQ(GroupCds(found[1]), "CD1, CD9");
    // A group by size has no common name to show, so its title gives the size and the time: 100
    // seconds are 01:40.
    EXPECT_EQ(GroupTitle(found[2]), "Same size and time: 777 bytes, 01:40");
    EXPECT_EQ(GroupCds(found[2]), "CD4, CD7");
}

// The window shows a track's path as Linux writes paths; the catalogue keeps its bytes.
TEST_F(DuplicatesTest, ARowShowsThePathWithSlashes) {
    // 215 seconds are 3 * 60 + 35, shown as 03:35.
    TSong* song = add({"CD1", "Mira", "Rain", 215, 1000});
    EXPECT_EQ(DuplicateRow(*song), "CD1\tAlbum - Mira - Rain\t03:35\t1000\tMira/Rain.MP3");
    EXPECT_EQ(song->FileName.str(), "Mira\\Rain.MP3");
}

// The list is searched once; what follows must reach it through the watch. Rows 0 to 2 are Mira
// and rows 3 and 4 are Zed.
TEST_F(DuplicatesTest, TracksLeaveTheListTheMomentTheyLeaveTheCatalogue) {
    CatalogueWatch watch(state);
    DuplicateList list(watch);
    add({"CD1", "Mira", "Rain", 200, 1});
    add({"CD2", "Mira", "Rain", 200, 2});
    add({"CD3", "Mira", "Rain", 200, 3});
    add({"CD1", "Zed", "Last", 100, 4});
    add({"CD2", "Zed", "Last", 100, 5});
    list.find();
    ASSERT_EQ(list.rowCount(), 2);
    list.choose(0);
    EXPECT_EQ(list.tracks().count(), 3);
    // Two Mira tracks remain, enough for a group, so the group stays and is still the chosen one.
    RemoveTracks(state, {1}); // one row: Mira on CD2
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.chosen(), 0);
    EXPECT_EQ(list.tracks().count(), 2);
    // With one row gone, Zed has moved up from rows 3 and 4 to 2 and 3.
    RemoveTracks(state, {2, 3}); // Zed on CD1 and CD2: that group is gone
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.data(list.index(0, DuplicateList::CdsColumn)).toString(), "CD1, CD3");
    SortCatalogue(state, ByCD); // a new order keeps every group
    EXPECT_EQ(list.rowCount(), 1);
    ClearCatalogue(state);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.tracks().count(), 0);
    EXPECT_EQ(list.summary(), "No duplicates across CDs found");
}

TEST(DuplicateName, LeavesOutCaseBlanksAndPunctuation) {
    EXPECT_EQ(DuplicateName("  The Beatles: Let It Be (Remastered)!"),
              "thebeatlesletitberemastered");
    // The expected text is split in two because a hex escape takes in the hex digits that follow
    // it: with the 2 directly behind, it would become part of the escape.
    EXPECT_EQ(DuplicateName("Caf\xC3\xA9 2"), "caf\xC3\xA9"
                                              "2");
    // Nothing is left of such a name. The pair without track names above shows that two empty
    // names do not count as alike.
    EXPECT_EQ(DuplicateName(" - "), "");
}

} // namespace
} // namespace kavro
