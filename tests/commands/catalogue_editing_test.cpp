/*
 * Runs the delete, find and edit commands against the catalogue and selection lists and checks
 * what they leave in the rows, the key index and the changed flags. Answers are put into the
 * dialogs object before a command runs, because the command asks for them while it works; the same
 * object records the questions, so a test can also show that none was asked. Selected rows and the
 * current row are set separately, as deletion depends on both. The find tests share a larger list
 * in which the matching rows are known.
 */
#include "commands/catalogue_editing.h"

#include "selection/selection_file.h"
#include "state_fixture.h"
#include "temp_folder.h"

namespace kavro {
namespace {

using Rows = std::vector<std::string>;

TEST_F(StateTest, DeletingSelectedTracksKeepsSelectionAndIndexRight) {
    addTracks(6);
    selectRows({4, 1, 0, 3});
    selectInCatalogue({1, 2, 3});
    state.all.setCurrentRow(2);
    dialogs.answers = {ResultYes};
    DeleteSelectedTracks(state);
    EXPECT_EQ(dialogs.texts(), Rows{"Delete all 3 Selected songs from the Database ?"});
    EXPECT_EQ(catalogue(), (Rows{"A0", "A4", "A5"}));
    // The selection was built in the order A4, A1, A0, A3. Dropping A1 and A3 keeps that order and
    // closes up the numbers, so A0 moves from place 3 to 2.
    EXPECT_EQ(selection(), (Rows{"1 A4", "2 A0"}));
    EXPECT_EQ(state.sel.text(1), "002\tA0 - T0\t03:20\tCD0");
    // The first 15 characters end after the song count, which keeps the size and playing time out
    // of this check.
    EXPECT_EQ(state.selTotal().text.substr(0, 15), "VKUP. 2 PESNI,,");
    EXPECT_EQ(state.catalogue.keys().size(), 3u);
    // A key is the disc, a tab and the file path. The keys of a removed track and of a track that
    // moved up a row are both looked up.
    EXPECT_EQ(state.catalogue.keys().find("CD1\tART\\SONG1.MP3"), nullptr);
    EXPECT_NE(state.catalogue.keys().find("CD4\tART\\SONG4.MP3"), nullptr);
    // The current row is kept by number, not by track: row 2 held A2 before and holds A5 now.
    EXPECT_EQ(state.all.currentRow(), 2);
    EXPECT_TRUE(state.catalogueChanged());
    EXPECT_TRUE(state.all.selectedRows().empty());
}

// Keys ignore letter case, so both tracks have the key "CD1\tA\\B.MP3" and the index has room for
// just one of them. Deletion has to check which record the entry points to; erasing by key alone
// would make the remaining track impossible to find.
TEST_F(StateTest, DeletingATrackLeavesTheIndexEntryOfAnotherWithTheSameKey) {
    addTrack("CD1", "A\\B.MP3", "Old", "Song");
    TSong* kept = addTrack("cd1", "a\\b.mp3", "New", "Song"); // the index holds this one
    selectInCatalogue({0});
    state.all.setCurrentRow(0);
    dialogs.answers = {ResultYes};
    DeleteSelectedTracks(state);
    EXPECT_EQ(state.catalogue.keys().find("CD1\tA\\B.MP3"), kept);
}

TEST_F(StateTest, DeletingTracksOutsideTheSelectionLeavesItAlone) {
    addTracks(3);
    selectRows({0});
    // Building the selection is a change too, so the flag is reset to let the later check speak
    // for the deletion alone.
    state.clearSelectionChanged();
    selectInCatalogue({2});
    state.all.setCurrentRow(2);
    dialogs.answers = {ResultYes};
    DeleteSelectedTracks(state);
    EXPECT_EQ(dialogs.texts(), Rows{"Delete the selected Song from the Database ?"});
    EXPECT_EQ(catalogue(), (Rows{"A0", "A1"}));
    EXPECT_EQ(selection(), (Rows{"1 A0"}));
    EXPECT_FALSE(state.selectionChanged());
    EXPECT_EQ(state.all.currentRow(), 1); // past the end: the new last row
}

TEST_F(StateTest, DeletingEveryTrackLeavesNoCurrentRow) {
    addTracks(2);
    selectInCatalogue({0, 1});
    state.all.setCurrentRow(0);
    dialogs.answers = {ResultYes};
    DeleteSelectedTracks(state);
    EXPECT_EQ(state.all.count(), 0);
    EXPECT_EQ(state.all.currentRow(), -1);
    EXPECT_EQ(state.catalogue.keys().size(), 0u);
}

TEST_F(StateTest, DeletionAnsweredNoOrWithoutRowsChangesNothing) {
    addTracks(2);
    state.all.setCurrentRow(0);
    DeleteSelectedTracks(state); // nothing selected: nothing asked
    EXPECT_TRUE(dialogs.asked.empty());
    selectInCatalogue({1});
    dialogs.answers = {ResultNo};
    DeleteSelectedTracks(state);
    EXPECT_EQ(state.all.count(), 2);
    EXPECT_FALSE(state.catalogueChanged());
    state.all.setCurrentRow(-1);
    DeleteSelectedTracks(state); // no current row: the key does nothing at all
    // The one question is the one answered No. The calls without selected rows and without a
    // current row both stopped before asking.
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

// The file lists four tracks, but two are gone from the catalogue when it is read. Those are
// passed over and the rest renumbered, so A3, saved as number 4, comes back as 2.
TEST_F(StateTest, SelectionFileSavedBeforeADeletionSkipsTheDeletedTracks) {
    TempFolder folder;
    addTracks(4);
    selectRows({0, 1, 2, 3});
    const std::string name = folder.file("before.m3c");
    ASSERT_TRUE(WriteSelectionFile(state, name));
    selectInCatalogue({1, 2});
    state.all.setCurrentRow(1);
    dialogs.answers = {ResultYes};
    DeleteSelectedTracks(state);
    ASSERT_TRUE(ReadSelectionFile(state, name));
    EXPECT_EQ(selection(), (Rows{"1 A0", "2 A3"}));
}

// Fills 41 rows: "THE BLUE BAND" is the artist at rows 5, 15, 25 and 35, and the one accented name
// is at row 40, the last.
class FindTest : public StateTest {
protected:
    void SetUp() override {
        for (int i = 0; i < 40; ++i)
            addTrack("CD" + std::to_string(i), "F" + std::to_string(i) + ".MP3",
                     i % 10 == 5 ? "THE BLUE BAND" : "Other " + std::to_string(i), "Song");
        addTrack("CD99", "X.MP3", "Édith", "Rose");
    }
    // Answers the prompt with text and answers for the notice.
    void find(const std::string& text) {
        dialogs.names = {text};
        FindTrack(state);
    }
};

// A search starts below the current row and matches part of a name in either letter case. The
// fifth one starts from row 35, meets no further match and stays there instead of returning to row
// 5.
TEST_F(FindTest, FindsDownTheListWithoutWrapping) {
    std::vector<int> found;
    for (int i = 0; i < 5; ++i) {
        find("blue band");
        found.push_back(state.all.currentRow());
    }
    EXPECT_EQ(found, (std::vector<int>{5, 15, 25, 35, 35}));
    EXPECT_EQ(dialogs.texts().back(), "Ne najdov");
    EXPECT_EQ(dialogs.asked.back().kind, int(MessageKind::Information));
    // Rows 5, 15 and 25 are no longer selected, because moving to a match deselects the row the
    // search started from.
    EXPECT_EQ(state.all.selectedRows(), std::vector<int>{35});
}

// The top row is the match less ten, but not below zero: 5 gives 0, 15 gives 5 and 25 gives 15.
TEST_F(FindTest, ScrollsTenRowsAboveTheMatch) {
    find("blue");
    EXPECT_EQ(state.all.topRow(), 0); // row 5
    find("blue");
    EXPECT_EQ(state.all.topRow(), 5); // row 15
    find("blue");
    EXPECT_EQ(state.all.topRow(), 15); // row 25
}

TEST_F(FindTest, KeepsOtherSelectedRowsAndTheSearchText) {
    selectInCatalogue({0, 1});
    state.all.setCurrentRow(1);
    find("BLUE");
    // Row 1 was the current row and gives up its selection to the match at row 5; row 0 was merely
    // selected and keeps it.
    EXPECT_EQ(state.all.selectedRows(), (std::vector<int>{0, 5}));
    EXPECT_EQ(state.LastSearchText, "BLUE");
    // An empty optional stands for a cancelled prompt, which must leave both the remembered text
    // and the current row as they were.
    dialogs.names = {std::nullopt};
    FindTrack(state);
    EXPECT_EQ(dialogs.asked.back().text, "Find|Pronajdi Pejac ili Pesna");
    EXPECT_EQ(state.LastSearchText, "BLUE");
    EXPECT_EQ(state.all.currentRow(), 5);
}

struct MissCase {
    const char* label;
    std::string text;
};

class FindMissTest : public FindTest, public ::testing::WithParamInterface<MissCase> {};

// Row 3 is made current and selected first, since a successful search would deselect it. A miss
// must not do so before it knows there is no match.
TEST_P(FindMissTest, SaysNotFoundAndLeavesTheList) {
    state.all.setCurrentRow(3);
    state.all.setSelected(3, true);
    find(GetParam().text);
    EXPECT_EQ(dialogs.texts().back(), "Ne najdov") << GetParam().label;
    EXPECT_EQ(state.all.currentRow(), 3);
    EXPECT_EQ(state.all.selectedRows(), std::vector<int>{3});
}

// Empty text counts as not found, although it is contained in any name. In "éDITH" the plain
// letters would match in either case, so the small é against the capital É is what makes it miss.
INSTANTIATE_TEST_SUITE_P(Texts, FindMissTest,
                         ::testing::Values(MissCase{"empty", ""},
                                           MissCase{"accents match exactly", "éDITH"},
                                           MissCase{"absent", "purple"}));

TEST_F(FindTest, AccentedLettersMatchThemselves) {
    find("Édith");
    EXPECT_EQ(state.all.currentRow(), 40);
}

TEST_F(StateTest, EditingASelectionRowRewritesIt) {
    addTrack("CD1", "MIRA\\RAIN.MP3", "Mira", "Rain");
    selectRows({0});
    state.sel.setCurrentRow(0);
    std::vector<int> changed;
    // Collects the first row of each change signal, so that a single 0 proves the edited row was
    // announced once.
    QObject::connect(
        &state.sel, &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& from, const QModelIndex&) { changed.push_back(from.row()); });
    dialogs.edits = {ScriptedDialogs::Edit{"Zora", "Best", "Sun"}};
    EditCurrentRow(state, state.sel, dialogs);
    EXPECT_EQ(dialogs.texts(), Rows{"MIRA\\RAIN.MP3|Mira||Rain"});
    // The edit gives artist, album and track in that order, while a selection row shows the album
    // first. With an empty album that part is left out, as in "A0 - T0".
    EXPECT_EQ(state.sel.text(0), "001\tBest - Zora - Sun\t03:20\tCD1");
    EXPECT_EQ(changed, std::vector<int>{0});
    // An edit changes the names but not the file path, which is part of the track's key.
    EXPECT_EQ(state.all.song(0)->FileName.str(), "MIRA\\RAIN.MP3");
    EXPECT_TRUE(state.catalogueChanged());
    EXPECT_EQ(state.sel.currentRow(), 0);
}

TEST_F(StateTest, EditingACatalogueRowSelectsIt) {
    addTracks(3);
    state.all.setCurrentRow(2);
    dialogs.edits = {ScriptedDialogs::Edit{"New", "", "Name"}};
    EditCurrentRow(state, state.all, dialogs);
    // Catalogue rows show artist, track, length and disc but no album, so the album is checked on
    // the record itself.
    EXPECT_EQ(state.all.text(2), "New\tName\t03:20\tCD2");
    EXPECT_TRUE(state.all.song(2)->Album.empty());
    EXPECT_EQ(state.all.selectedRows(), std::vector<int>{2});
    EXPECT_EQ(state.all.currentRow(), 2);
}

TEST_F(StateTest, ASemicolonInAnEditedNameIsStoredAsAComma) {
    addTracks(1);
    state.all.setCurrentRow(0);
    dialogs.edits = {ScriptedDialogs::Edit{"Earth; Wind", "Live;", ";Fire"}};
    EditCurrentRow(state, state.all, dialogs);
    const TSong& song = *state.all.song(0);
    EXPECT_EQ(song.Artist.str(), "Earth, Wind");
    EXPECT_EQ(song.Album.str(), "Live,");
    EXPECT_EQ(song.Track.str(), ",Fire");
    TSong again;
    // The record is written as a line and read back. Getting the full field count and the same
    // file name shows that the edited text did not shift the fields around it.
    EXPECT_EQ(ParseCatalogueLine(again, CatalogueLine(song)), CatalogueFields);
    EXPECT_EQ(again.FileName.str(), song.FileName.str());
}

// An opening double quote becomes an apostrophe while the closing one stays. A tab, a line feed or
// a carriage return and line feed pair turns into one space, so "Live\r\nat" gets a single space,
// not two.
TEST_F(StateTest, EditedNamesAreStoredAsALineCanHoldThem) {
    addTracks(1);
    state.all.setCurrentRow(0);
    dialogs.edits = {ScriptedDialogs::Edit{"\"Heroes\"", "Live\r\nat Wembley", "one\ttwo\nthree"}};
    EditCurrentRow(state, state.all, dialogs);
    const TSong& song = *state.all.song(0);
    EXPECT_EQ(song.Artist.str(), "'Heroes\"");
    EXPECT_EQ(song.Album.str(), "Live at Wembley");
    EXPECT_EQ(song.Track.str(), "one two three");
    TSong again;
    EXPECT_EQ(ParseCatalogueLine(again, CatalogueLine(song)), CatalogueFields);
    EXPECT_EQ(again.Track.str(), song.Track.str());
    EXPECT_EQ(again.FileName.str(), song.FileName.str());
}

TEST_F(StateTest, CancelledEditChangesNothing) {
    addTracks(1);
    state.all.setCurrentRow(0);
    dialogs.edits = {std::nullopt};
    EditCurrentRow(state, state.all, dialogs);
    EXPECT_EQ(state.all.song(0)->Artist.str(), "A0");
    EXPECT_FALSE(state.catalogueChanged());
    // An accepted edit selects its catalogue row; a cancelled one must not.
    EXPECT_TRUE(state.all.selectedRows().empty());
}

TEST_F(StateTest, EditWithoutACurrentRowOpensNoDialog) {
    addTracks(1);
    EditCurrentRow(state, state.all, dialogs);
    EXPECT_TRUE(dialogs.asked.empty());
}

// The list passed in decides what is edited, and a null list opens no dialog even though both
// lists have a current row. Row 0 is A1 in the selection and A0 in the catalogue, so the recorded
// texts tell which list was used.
TEST_F(StateTest, EditButtonEditsTheFocusedList) {
    addTracks(2);
    selectRows({1});
    state.all.setCurrentRow(0);
    state.sel.setCurrentRow(0);
    EditFocusedRow(state, nullptr, dialogs);
    EXPECT_TRUE(dialogs.asked.empty());
    dialogs.edits = {std::nullopt, std::nullopt};
    EditFocusedRow(state, &state.sel, dialogs);
    EditFocusedRow(state, &state.all, dialogs);
    EXPECT_EQ(dialogs.texts(), (Rows{"ART\\SONG1.MP3|A1||T1", "ART\\SONG0.MP3|A0||T0"}));
}

} // namespace
} // namespace kavro
