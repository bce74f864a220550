#include "backslash_folders.h"
#include "output/play_list.h"
#include "output/target_names.h"
#include "state_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kavro {
namespace {

// Artist and title are left out because the helpers below give every row the same ones.
struct Row {
    std::string cdid, fileName;
};

struct PlayListCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::vector<Row> rows;
    std::string cdText; // source path 1 is "/cd/"
    std::string hdText; // the list is written as "/hd/list.m3u"
};

// Long enough to force a cut: with "tail.mp3" added the name has 72 characters, and its copy keeps
// 60 of them plus the four of ".mp3", 64 in all.
const std::string Long64(64, 'n');

class PlayListTest : public StateTest, public ::testing::WithParamInterface<PlayListCase> {
protected:
    // Hides the fixture's selectRows, which takes row numbers, hence the qualified call at the
    // end.
    void selectRows(const std::vector<Row>& rows) {
        std::vector<int> indices;
        for (const Row& row : rows) {
            // Read before the track is added, the count is the row number the new track will get:
            // 0 for the first one in an empty catalogue.
            indices.push_back(state.all.count());
            addTrack(row.cdid, row.fileName, "A", "T");
        }
        StateTest::selectRows(indices);
    }
};

TEST_P(PlayListTest, LinesOfCdAndHdPaths) {
    const PlayListCase& c = GetParam();
    selectRows(c.rows);
    state.settings.SourcePaths[1] = "/cd/";
    // The last argument picks CD paths or copies' paths. Only the second form uses the folder of
    // the list's name.
    EXPECT_EQ(PlayListText(state.sel.songs(), state.settings, "/hd/list.m3u", true), c.cdText);
    EXPECT_EQ(PlayListText(state.sel.songs(), state.settings, "/hd/list.m3u", false), c.hdText);
}

// Bare names clash regardless of letter case, yet each copy keeps its own spelling: 01.MP3 after
// 01.mp3 becomes 01 (2).MP3.
INSTANTIATE_TEST_SUITE_P(
    Selections, PlayListTest,
    ::testing::Values(
        PlayListCase{"Empty", {}, "", ""},
        PlayListCase{"ThreeTracksOfOneCd",
                     {{"A", "ROCK\\One.mp3"}, {"A", "ROCK\\Two.mp3"}, {"A", "POP\\Three.mp3"}},
                     "/cd/ROCK/One.mp3\r\n/cd/ROCK/Two.mp3\r\n/cd/POP/Three.mp3\r\n",
                     "/hd/One.mp3\r\n/hd/Two.mp3\r\n/hd/Three.mp3\r\n"},
        // Whatever folders the tracks come from, HD paths name the play list's folder.
        PlayListCase{"HdPathsDropSourceFolders",
                     {{"A", "X\\Y\\Z\\deep.mp3"}, {"B", "top.mp3"}},
                     "/cd/X/Y/Z/deep.mp3\r\n/cd/top.mp3\r\n",
                     "/hd/deep.mp3\r\n/hd/top.mp3\r\n"},
        // Names of copies keep 64 characters with their extension; no line is cut.
        PlayListCase{"LongNames",
                     {{"A", std::string(180, 'd') + "\\" + Long64 + "tail.mp3"}},
                     "/cd/" + std::string(180, 'd') + "/" + Long64 + "tail.mp3\r\n",
                     "/hd/" + std::string(60, 'n') + ".mp3\r\n"},
        // Two files of one bare name do not share a copy: the later gets a number.
        PlayListCase{"SameBareNameOnTwoCds",
                     {{"CD1", "01.mp3"}, {"CD2", "01.MP3"}, {"CD3", "x\\01.mp3"}},
                     "/cd/01.mp3\r\n/cd/01.MP3\r\n/cd/x/01.mp3\r\n",
                     "/hd/01.mp3\r\n/hd/01 (2).MP3\r\n/hd/01 (3).mp3\r\n"}),
    [](const auto& info) { return info.param.name; });

struct NamesCase {
    // Only printed when a case fails, so unlike the name of a PlayListCase it may hold blanks.
    std::string name;
    std::vector<Row> rows;
    std::vector<std::string> names;
};

class SelectionOfRowsTest : public StateTest {
protected:
    // Returns the tracks as a plain list in row order, without going through state.sel. Tracks
    // added for earlier cases therefore do not count in later ones.
    std::vector<TSong*> tracks(const std::vector<Row>& rows) {
        std::vector<TSong*> selection;
        for (const Row& row : rows)
            selection.push_back(addTrack(row.cdid, row.fileName, "A", "T"));
        return selection;
    }
};

TEST_F(SelectionOfRowsTest, TargetNamesOneNamePerFileNumberedInSelectionOrder) {
    // Rows with the same CD id and path, letter case aside, share one copy and one name. A number
    // that is taken is passed over: after a.mp3 and a (2).mp3 the next a.mp3 becomes a (3).mp3.
    // The number counts towards the 64 characters, so 56 letters, " (2)" and ".mp3" remain. In the
    // UTF-8 case 59 letters and a two-byte character would make 61 bytes where 60 fit, so the
    // whole character goes.
    const std::vector<NamesCase> cases = {
        {"distinct", {{"A", "a.mp3"}, {"A", "b.mp3"}}, {"a.mp3", "b.mp3"}},
        {"one file twice, letter case aside",
         {{"A", "R\\a.mp3"}, {"a", "r\\A.MP3"}, {"B", "a.mp3"}},
         {"a.mp3", "a.mp3", "a (2).mp3"}},
        {"no extension", {{"A", "song"}, {"B", "song"}}, {"song", "song (2)"}},
        {"a number already taken",
         {{"A", "a.mp3"}, {"B", "a (2).mp3"}, {"C", "a.mp3"}},
         {"a.mp3", "a (2).mp3", "a (3).mp3"}},
        {"alike in their first 60 characters",
         {{"A", Long64 + "1.mp3"}, {"A", Long64 + "2.mp3"}},
         {std::string(60, 'n') + ".mp3", std::string(56, 'n') + " (2).mp3"}},
        // A batch quotes each name and expands %: neither may hold a quote or a %; nor may a
        // copy's name hold what Windows forbids in names.
        {"characters a batch or Windows cannot take",
         {{"A", "say \"hi\" & echo %PATH%.mp3"}, {"A", "a<b>c:d|e?f*g\x01h.mp3"}},
         {"say _hi_ & echo _PATH_.mp3", "a_b_c_d_e_f_g_h.mp3"}},
        {"a long UTF-8 name cut at a character",
         {{"A", std::string(59, 'u') + "\xC3\xA9\xC3\xA9.mp3"}},
         {std::string(59, 'u') + ".mp3"}},
    };
    for (const NamesCase& c : cases)
        EXPECT_EQ(TargetNames(tracks(c.rows)).rows(), c.names) << c.name;
}

TEST_F(SelectionOfRowsTest, SpansMoreThanOneCdFromTheFirstNonEmptyCdId) {
    // Empty ids before the first named one are skipped, but an empty id after it counts as another
    // CD. Ids are compared exactly, whereas the naming of copies treats A and a as one CD.
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{}, false},
        {{"A", "A", "A"}, false},
        {{"A", "B"}, true},
        {{"", "A", ""}, true},
        {{"", "", "A", "A"}, false},
        {{"A", "a"}, true}, // letter case counts
    };
    for (const auto& [cdids, spans] : cases) {
        std::vector<Row> rows;
        for (const std::string& cdid : cdids)
            rows.push_back({cdid, "a.mp3"});
        EXPECT_EQ(SpansMoreThanOneCD(tracks(rows)), spans) << ::testing::PrintToString(cdids);
    }
}

class SavePlayListTest : public StateTest {
protected:
    TempFolder folder;
};

TEST_F(SavePlayListTest, SavesThroughTheDialogInCdOrHdPaths) {
    folder.write("cd/ROCK/One.mp3", "x");
    state.settings.SourcePaths[1] = folder.path().string() + "/CD/";
    addTrack("A", "rock\\ONE.MP3", "A", "T");
    addTrack("A", "ROCK\\missing.mp3", "A", "T");
    StateTest::selectRows({0, 1});

    const std::string cdList = folder.file("cd.m3u");
    dialogs.names = {cdList};
    CreateCDPathPlayList(state);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const FileDialogRequest request = dialogs.fileRequests[0];
    EXPECT_EQ(request.title, "Select Play list FileName");
    EXPECT_EQ(request.defaultExtension, "m3u");
    EXPECT_TRUE(request.askOverwrite);
    // Components are spelled as on disk where they exist.
    const std::string root = folder.path().string();
    EXPECT_EQ(TempFolder::read(cdList),
              root + "/cd/ROCK/One.mp3\r\n" + root + "/cd/ROCK/missing.mp3\r\n");

    const std::string hdList = folder.file("hd.m3u");
    dialogs.names = {hdList};
    CreateHDPathPlayList(state);
    EXPECT_EQ(TempFolder::read(hdList), root + "/ONE.MP3\r\n" + root + "/missing.mp3\r\n");
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{request.title, request.title}));
}

// In CD paths each track is named where the locator finds it on the source paths, without
// asking for its CD, also on the second source path and through a differently cased name; a
// track found nowhere, or only in a file of another size, is named on source path 1.
TEST_F(SavePlayListTest, CdPathsNameWhereEachTrackWasFound) {
    const std::string cd1 = folder.path().string() + "/discs/CD1/";
    const std::string cd2 = folder.path().string() + "/discs/CD2/";
    folder.write("discs/CD1/a/one.mp3", "1");
    folder.write("discs/CD2/b/Two.mp3", "22");
    folder.write("discs/CD2/c/three.mp3", "333");
    state.settings.SourcePaths[1] = cd1;
    state.settings.SourcePaths[2] = cd2;
    state.settings.SourcePathCount = 2;
    addTrack("CD1", "a\\one.mp3", "A", "T", 200, 1);
    addTrack("CD2", "B\\two.mp3", "A", "T", 200, 2);
    addTrack("CD2", "c\\three.mp3", "A", "T", 200, 4); // another CD's file of that name
    addTrack("CD3", "d\\four.mp3", "A", "T", 200, 4);
    StateTest::selectRows({0, 1, 2, 3});
    EXPECT_EQ(PlayListText(state.sel.songs(), state.settings, "/hd/list.m3u", true),
              cd1 + "a/one.mp3\r\n" + cd2 + "b/Two.mp3\r\n" + cd1 + "c/three.mp3\r\n" + cd1 +
                  "d/four.mp3\r\n");
    EXPECT_TRUE(dialogs.asked.empty()); // no CD is asked for
}

// The dialog's name is a native path: the list is written exactly there, and HD paths name that
// folder, backslash and all.
TEST_F(SavePlayListTest, TheDialogsNameIsUsedAsGiven) {
    addTrack("A", "ROCK\\one.mp3", "A", "T");
    StateTest::selectRows({0});
    state.settings.SourcePaths[1] = "/cd/";
    const BackslashFolders folders(folder, "x.m3u");
    dialogs.names = {folders.native};
    CreateCDPathPlayList(state);
    EXPECT_EQ(TempFolder::read(folders.native), "/cd/ROCK/one.mp3\r\n");
    dialogs.names = {folders.native};
    CreateHDPathPlayList(state);
    EXPECT_EQ(TempFolder::read(folders.native), folders.folder + "one.mp3\r\n");
    EXPECT_TRUE(folders.unrelatedUntouched());
    EXPECT_EQ(dialogs.asked.size(), 2u); // no error told
}

// HD paths name the copies as copying to disk names them in that folder: a file of the name
// and the catalogue's size is the copy, another file there passes it on to its next name.
TEST_F(SavePlayListTest, HdPathsNameTheCopiesTheFolderHolds) {
    addTrack("A", "one.mp3", "A", "T", 200, 3);
    addTrack("A", "two.mp3", "A", "T", 200, 3);
    StateTest::selectRows({0, 1});
    folder.write("one.mp3", "abc");
    folder.write("two.mp3", "another file");
    const std::string list = folder.file("hd.m3u");
    dialogs.names = {list};
    CreateHDPathPlayList(state);
    const std::string root = folder.path().string();
    EXPECT_EQ(TempFolder::read(list), root + "/one.mp3\r\n" + root + "/two (2).mp3\r\n");
}

// A folder path past 255 characters is kept whole in every line.
TEST_F(SavePlayListTest, LongFoldersAreKeptWhole) {
    addTrack("A", "ROCK\\one.mp3", "A", "T");
    StateTest::selectRows({0});
    const std::string deep = folder.file(std::string(200, 'd') + "/" + std::string(60, 'e'));
    std::filesystem::create_directories(deep);
    const std::string list = deep + "/hd.m3u";
    dialogs.names = {list};
    CreateHDPathPlayList(state);
    EXPECT_EQ(TempFolder::read(list), deep + "/one.mp3\r\n");
}

TEST_F(SavePlayListTest, EmptySelectionGivesAnEmptyFileAndNoMessage) {
    for (auto command : {CreateCDPathPlayList, CreateHDPathPlayList}) {
        const std::string list = folder.write("list.m3u", "old contents");
        dialogs.names = {list};
        command(state);
        EXPECT_EQ(TempFolder::read(list), "");
    }
    EXPECT_EQ(dialogs.asked.size(), 2u);
}

TEST_F(SavePlayListTest, CancelOrEmptyNameWritesNothing) {
    addTrack();
    StateTest::selectRows({0});
    dialogs.names = {std::nullopt, std::string()};
    CreateCDPathPlayList(state);
    CreateHDPathPlayList(state);
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(SavePlayListTest, UnwritableListIsReported) {
    addTrack();
    StateTest::selectRows({0});
    const std::string list = folder.file("no such folder/list.m3u");
    dialogs.names = {list};
    CreateCDPathPlayList(state);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].text,
              "Error creating playlist " + list + " !\n" + std::strerror(ENOENT));
    EXPECT_EQ(dialogs.asked[1].kind, int(MessageKind::Information));
}

} // namespace
} // namespace kavro
