/*
 * Checks how a selection is written to a file, read back, and saved or opened through the file
 * dialogs. The tests start from a catalogue of three tracks, queue replies in dialogs.names and
 * dialogs.answers, and then compare file bytes, selection, totals line and changed flag. A line of
 * the file is a CD, a tab and a path, and reading finds tracks by looking that key up in the
 * catalogue. selectRows leaves the changed flag alone, so a test about unsaved work calls
 * markSelectionChanged itself.
 */
#include "selection/selection_file.h"

#include "backslash_folders.h"
#include "selection/selection_list.h"
#include "state_fixture.h"
#include "temp_folder.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace kavro {
namespace {

using Rows = std::vector<std::string>;

class SelectionFileTest : public StateTest {
protected:
    // The tests rely on these rows: 0 is Mira, 1 is Zed, 2 is Abba, and a track added later lands
    // at row 3.
    void SetUp() override {
        addTrack("CD1", "MIRA\\BLUE\\RAIN.MP3", "Mira", "Rain", 200, 3000000);
        addTrack("CD2", "ZED\\LAST.MP3", "Zed", "Last", 300, 4500000);
        addTrack("CD3", "ABBA\\FIRST.MP3", "Abba", "First", 245, 5123456);
    }
    std::string file(const std::string& contents) { return folder.write("list.m3c", contents); }

    TempFolder folder;
};

TEST_F(SelectionFileTest, WritesOneKeyPerRowInOrder) {
    selectRows({2, 0});
    // Raised beforehand so that the last check proves that writing lowers the flag.
    state.markSelectionChanged();
    const std::string name = folder.file("list.m3c");
    ASSERT_TRUE(WriteSelectionFile(state, name));
    EXPECT_EQ(TempFolder::read(name), "CD3\tABBA\\FIRST.MP3\r\nCD1\tMIRA\\BLUE\\RAIN.MP3\r\n");
    EXPECT_FALSE(state.selectionChanged());
}

TEST_F(SelectionFileTest, EmptySelectionRoundTripsThroughAnEmptyFile) {
    const std::string name = folder.file("empty.m3c");
    ASSERT_TRUE(WriteSelectionFile(state, name));
    EXPECT_EQ(TempFolder::read(name), "");
    // Something must be selected before the read, or an empty result would prove nothing: the
    // empty file has to replace this selection and set Zed's Number back to 0.
    selectRows({1});
    ASSERT_TRUE(ReadSelectionFile(state, name));
    EXPECT_EQ(state.sel.count(), 0);
    EXPECT_EQ(state.all.song(1)->Number, 0);
    EXPECT_EQ(state.selTotal().text, "VKUP. 0 PESNI,,  0.0MB, Vreme     : 00:00");
}

TEST_F(SelectionFileTest, ReadNumbersTheTracksFoundWithoutGaps) {
    state.markSelectionChanged();
    // CD9 is not in the catalogue, so its line is dropped and the next track found gets number 2,
    // not 3. The lower-case line still finds Mira, because letter case does not count in a key.
    ASSERT_TRUE(ReadSelectionFile(
        state, file("CD2\tZED\\LAST.MP3\r\nCD9\tGONE.MP3\r\ncd1\tmira\\blue\\rain.mp3\r\n")));
    EXPECT_EQ(selection(), (Rows{"1 Zed", "2 Mira"}));
    EXPECT_EQ(state.sel.text(1), "002\tMira - Rain\t03:20\tCD1");
    EXPECT_FALSE(state.selectionChanged());
    // 3000000 + 4500000 bytes are 7.15 MB of 1048576 bytes, shown as 7.2, and 200 + 300 seconds
    // are 08:20.
    EXPECT_EQ(state.selTotal().text, "VKUP. 2 PESNI,,  7.2MB, Vreme     : 08:20");
}

struct LinesCase {
    std::string contents;
    Rows selection;
};

class SelectionLinesTest : public SelectionFileTest,
                           public ::testing::WithParamInterface<LinesCase> {};

TEST_P(SelectionLinesTest, Reads) {
    ASSERT_TRUE(ReadSelectionFile(state, file(GetParam().contents)));
    EXPECT_EQ(selection(), GetParam().selection);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SelectionLinesTest,
    ::testing::Values(
        // A track is in the selection once: named again, it keeps its first place.
        LinesCase{"CD2\tZED\\LAST.MP3\r\nCD3\tABBA\\FIRST.MP3\r\nCD2\tZED\\LAST.MP3\r\n",
                  {"1 Zed", "2 Abba"}},
        LinesCase{"CD2\tZED\\LAST.MP3\r\ncd2\tzed\\last.mp3\r\n", {"1 Zed"}},
        LinesCase{"CD2\tZED\\LAST.MP3", {"1 Zed"}}, // no line end at the end
        LinesCase{"CD2\tZED\\LAST.MP3\nCD3\tABBA\\FIRST.MP3\n", {"1 Zed", "2 Abba"}},
        LinesCase{"\r\n\r\nCD3\tABBA\\FIRST.MP3\r\n", {"1 Abba"}}, // blank lines name nothing
        LinesCase{"CD2\tZED\\LAST.MP3 \r\n", {}}));                // keys match whole

TEST_F(SelectionFileTest, LongLineIsLookedUpByItsFirst255Characters) {
    // "CD4", the tab and 251 letters make exactly 255 characters, so the cut falls just before
    // \TAIL.MP3. The line in the file has 264 and matches because the track's own key is cut to
    // the same length.
    const std::string longName(251, 'X');
    addTrack("CD4", longName + "\\TAIL.MP3", "Long", "Name");
    const std::string key = TrackKey(*state.all.song(3));
    ASSERT_EQ(key.size(), 255u);
    ASSERT_TRUE(ReadSelectionFile(state, file("CD4\t" + longName + "\\TAIL.MP3\r\n")));
    EXPECT_EQ(selection(), (Rows{"1 Long"}));
}

TEST_F(SelectionFileTest, AFileThatCannotBeOpenedLeavesTheSelectionEmpty) {
    selectRows({0});
    state.markSelectionChanged();
    // The old selection is gone even though nothing was read, and the changed flag stays up, so a
    // caller cannot count on a failed read to keep the selection.
    EXPECT_FALSE(ReadSelectionFile(state, folder.file("missing.m3c")));
    EXPECT_EQ(state.sel.count(), 0);
    EXPECT_EQ(state.all.song(0)->Number, 0);
    EXPECT_TRUE(state.selectionChanged());
}

TEST_F(SelectionFileTest, SaveAsksForANameAndWrites) {
    selectRows({1});
    state.markSelectionChanged();
    const std::string name = folder.file("saved.m3c");
    dialogs.names = {name};
    EXPECT_TRUE(SaveSelection(state));
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const FileDialogRequest& request = dialogs.fileRequests[0];
    EXPECT_EQ(request.title, "Select CD List FileName");
    EXPECT_EQ(request.filter, "MP3 CD List (*.m3c)");
    EXPECT_EQ(request.defaultExtension, "m3c");
    EXPECT_TRUE(request.askOverwrite);
    EXPECT_EQ(TempFolder::read(name), "CD2\tZED\\LAST.MP3\r\n");
    EXPECT_FALSE(state.selectionChanged());
    // The file dialog itself is counted in asked, so 1 means that a successful save shows no
    // message.
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

// A cancelled dialog (nullopt) and an empty name must both end the save quietly.
class SaveCancelledTest : public SelectionFileTest,
                          public ::testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(SaveCancelledTest, WritesNothingAndSaysNothing) {
    state.markSelectionChanged();
    dialogs.names = {GetParam()};
    EXPECT_FALSE(SaveSelection(state));
    EXPECT_TRUE(state.selectionChanged());
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveCancelledTest,
                         ::testing::Values(std::nullopt, std::string()));

TEST_F(SelectionFileTest, FailedSaveKeepsTheOldFileAndTheSelectionUnsaved) {
    const std::string name = folder.write("list.m3c", "old contents");
    selectRows({0});
    state.markSelectionChanged();
    dialogs.names = {name};
    // A file-size limit makes the write fail half-way, for any user.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // The line for row 0 is 24 bytes long, so a limit of 10 stops the write inside it. With
    // SIGXFSZ ignored the write returns an error instead of ending the process. Only the soft
    // limit is lowered, which lets the process raise it again without special rights.
    small.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = SaveSelection(state);
    // Put back before the checks, since later file writes by the test program would be limited
    // too.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    // For the old contents to survive a write that broke off, the new ones cannot go straight over
    // them.
    EXPECT_EQ(TempFolder::read(name), "old contents");
    EXPECT_TRUE(state.selectionChanged());
    EXPECT_EQ(dialogs.texts().back(), "Error saving list to " + name + " !");
    EXPECT_EQ(dialogs.asked.back().kind, int(MessageKind::Information));
}

// Only the name as given is written: the file dialog asked about that name alone.
TEST_F(SelectionFileTest, SaveToANewNameLeavesADifferentlyCasedFile) {
    const std::string best = folder.write("BEST.M3C", "CD1\tMIRA\\BLUE\\RAIN.MP3\r\n");
    dialogs.names = {folder.file("best.m3c")};
    EXPECT_TRUE(SaveSelection(state));
    EXPECT_EQ(TempFolder::read(best), "CD1\tMIRA\\BLUE\\RAIN.MP3\r\n");
    EXPECT_EQ(TempFolder::read(folder.file("best.m3c")), "");
}

// The dialog's name is a native path: saved and opened exactly there.
TEST_F(SelectionFileTest, SaveAndOpenUseTheDialogsNameAsGiven) {
    const BackslashFolders folders(folder, "x.m3c");
    selectRows({1});
    dialogs.names = {folders.native};
    EXPECT_TRUE(SaveSelection(state));
    EXPECT_EQ(TempFolder::read(folders.native), "CD2\tZED\\LAST.MP3\r\n");
    EXPECT_TRUE(folders.unrelatedUntouched());
    ClearSelection(state);
    dialogs.names = {folders.native};
    OpenSelection(state);
    EXPECT_EQ(state.sel.count(), 1);
    EXPECT_EQ(state.SelectionFileName, folders.native);
}

TEST_F(SelectionFileTest, SaveThroughALinkWritesTheFileItNames) {
    const std::string real = folder.write("lists/real.m3c", "old");
    const std::string link = folder.file("link.m3c");
    // The target is relative, so it is resolved from the link's own folder. A save that put a new
    // file in place of the given name would replace the link and leave real.m3c old.
    std::filesystem::create_symlink("lists/real.m3c", link);
    selectRows({1});
    dialogs.names = {link};
    EXPECT_TRUE(SaveSelection(state));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempFolder::read(real), "CD2\tZED\\LAST.MP3\r\n");
}

TEST_F(SelectionFileTest, SaveToTheLongestNameTheFileSystemAllows) {
    // 251 letters and the four characters of .m3c make 255, the usual limit for one file name on
    // Linux. A working file named by adding a suffix to it could not be created.
    const std::string name = folder.file(std::string(251, 'L') + ".m3c");
    selectRows({1});
    dialogs.names = {name};
    EXPECT_TRUE(SaveSelection(state));
    EXPECT_EQ(TempFolder::read(name), "CD2\tZED\\LAST.MP3\r\n");
}

// Devices, pipes and folders are no selection files.
TEST_F(SelectionFileTest, OnlyRegularFilesAreRead) {
    const std::string pipe = folder.file("fifo.m3c");
    // No one writes to the pipe, so a plain open for reading would block and hang the test;
    // ReadSelectionFile has to refuse it without waiting.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& name : {pipe, std::string("/dev/null"), folder.path().string()}) {
        selectRows({0});
        EXPECT_FALSE(ReadSelectionFile(state, name)) << name;
        EXPECT_EQ(state.sel.count(), 0) << name;
    }
}

TEST_F(SelectionFileTest, SaveIntoAMissingFolderReportsTheNameGiven) {
    const std::string name = folder.file("no/such/folder.m3c");
    dialogs.names = {name};
    EXPECT_FALSE(SaveSelection(state));
    EXPECT_EQ(dialogs.texts().back(), "Error saving list to " + name + " !");
}

TEST_F(SelectionFileTest, OpenReadsTheFileWhenTheSelectionIsSaved) {
    selectRows({0});
    // The changed flag is down here, so the open dialog comes at once with no question before it.
    dialogs.names = {file("CD3\tABBA\\FIRST.MP3\r\n")};
    OpenSelection(state);
    EXPECT_EQ(selection(), (Rows{"1 Abba"}));
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Select CD List FileName");
    EXPECT_EQ(dialogs.fileRequests[0].filter, "MP3 CD List (*.m3c)");
    EXPECT_EQ(dialogs.fileRequests[0].defaultExtension, "m3c");
    EXPECT_FALSE(dialogs.fileRequests[0].askOverwrite);
}

// No stops the whole command and does not mean opening without saving: no file dialog follows and
// the unsaved selection stays.
TEST_F(SelectionFileTest, OpenOfAnUnsavedSelectionAnsweredNoChangesNothing) {
    selectRows({0});
    state.markSelectionChanged();
    dialogs.answers = {ResultNo};
    OpenSelection(state);
    EXPECT_EQ(selection(), (Rows{"1 Mira"}));
    EXPECT_TRUE(state.selectionChanged());
    EXPECT_EQ(dialogs.texts(), Rows{"Izborot ne e snimen.Da go snimam"});
    EXPECT_EQ(dialogs.asked[0].buttons, ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No));
}

TEST_F(SelectionFileTest, OpenOfAnUnsavedSelectionAnsweredYesSavesItFirst) {
    selectRows({0});
    state.markSelectionChanged();
    const std::string saved = folder.file("saved.m3c");
    dialogs.answers = {ResultYes};
    // Names are used up in order: the first answers the save dialog, the second the open dialog.
    // Both dialogs have the same title, which is why texts holds it twice after the question.
    dialogs.names = {saved, file("CD2\tZED\\LAST.MP3\r\n")};
    OpenSelection(state);
    EXPECT_EQ(TempFolder::read(saved), "CD1\tMIRA\\BLUE\\RAIN.MP3\r\n");
    EXPECT_EQ(selection(), (Rows{"1 Zed"}));
    EXPECT_EQ(state.all.song(0)->Number, 0);
    EXPECT_EQ(dialogs.texts(), (Rows{"Izborot ne e snimen.Da go snimam", "Select CD List FileName",
                                     "Select CD List FileName"}));
}

TEST_F(SelectionFileTest, OpenOfAnEmptiedSelectionAsksNothing) {
    // "&New" cleared the selection and left it marked as changed: nothing is left to save.
    state.markSelectionChanged();
    dialogs.names = {file("CD2\tZED\\LAST.MP3\r\n")};
    OpenSelection(state);
    EXPECT_EQ(dialogs.texts(), Rows{"Select CD List FileName"});
    EXPECT_FALSE(dialogs.fileRequests.at(0).askOverwrite); // the open dialog, not the save one
    EXPECT_EQ(selection(), (Rows{"1 Zed"}));
}

TEST_F(SelectionFileTest, OpenGoesNoFurtherWhenTheSaveAskedForDidNotHappen) {
    selectRows({0});
    state.markSelectionChanged();
    dialogs.answers = {ResultYes};
    // Cancelling the save dialog makes the save fail, and opening then stops so that the unsaved
    // tracks are not lost.
    dialogs.names = {std::nullopt};
    OpenSelection(state);
    EXPECT_EQ(selection(), (Rows{"1 Mira"}));
    EXPECT_TRUE(state.selectionChanged());
    EXPECT_EQ(dialogs.asked.size(), 2u); // the question and the save dialog, no open dialog
}

TEST_F(SelectionFileTest, OpenCancelledChangesNothing) {
    selectRows({0});
    dialogs.names = {std::nullopt};
    OpenSelection(state);
    EXPECT_EQ(selection(), (Rows{"1 Mira"}));
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

TEST_F(SelectionFileTest, OpenOfAMissingFileSaysSo) {
    selectRows({0});
    const std::string name = folder.file("missing.m3c");
    dialogs.names = {name};
    OpenSelection(state);
    // A missing file costs the old selection, whereas a cancelled dialog leaves it as it was.
    EXPECT_EQ(state.sel.count(), 0);
    EXPECT_EQ(dialogs.texts().back(), "Error loading list from " + name + " !");
    EXPECT_EQ(dialogs.asked.back().kind, int(MessageKind::Information));
}

} // namespace
} // namespace kavro
