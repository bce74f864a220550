#include "backslash_folders.h"
#include "file_size_limit.h"
#include "output/copy_to_disk.h"
#include "output/target_names.h"
#include "state_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// Every file of a folder as "name=contents", sorted.
Texts FolderContents(const fs::path& folder) {
    Texts files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename().string() + "=" +
                        TempFolder::read(entry.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

TEST(BatchText, OneConversionPerRowNumberedInSelectionOrder) {
    EXPECT_EQ(BatchText({}), "");
    EXPECT_EQ(BatchText({"One.mp3", "One.mp3", "01 (2).mp3"}),
              "call conv \"One.mp3\" song01.wav\r\n"
              "call conv \"One.mp3\" song02.wav\r\n"
              "call conv \"01 (2).mp3\" song03.wav\r\n");
    const std::string hundred = BatchText(Texts(100, "x.mp3"));
    EXPECT_TRUE(hundred.starts_with("call conv \"x.mp3\" song01.wav\r\n"));
    EXPECT_NE(hundred.find("\"x.mp3\" song99.wav\r\ncall conv \"x.mp3\" song100.wav\r\n"),
              std::string::npos);
    EXPECT_TRUE(hundred.ends_with("song100.wav\r\n"));
}

// A drive whose CD can be changed, a folder to copy into, and CDs of files made by the test.
class CopyToDiskTest : public StateTest {
protected:
    CopyToDiskTest() {
        fs::create_directories(drive);
        fs::create_directories(target);
        state.settings.SourcePaths[1] = drive.string() + "/";
        state.settings.SourcePathCount = 1;
        // The user puts the CD that the question names into the drive.
        dialogs.onMessageDialog = [this](const std::string& text) {
            for (const auto& [cdid, files] : cds)
                if (text.find("(cd " + cdid + ")") != std::string::npos)
                    insert(cdid);
        };
    }
    void insert(const std::string& cdid) {
        fs::remove_all(drive);
        fs::create_directories(drive);
        for (const auto& [name, contents] : cds[cdid])
            folder.write("drive/" + name, contents);
    }
    TSong* track(const std::string& cdid, const std::string& file, const std::string& contents,
                 const std::string& artist = "A") {
        cds[cdid][file] = contents;
        std::string internal = file;
        std::replace(internal.begin(), internal.end(), '/', '\\');
        return addTrack(cdid, internal, artist, "T", 200, static_cast<int>(contents.size()));
    }
    // Copies into the target folder the names placed there first, as the command does.
    bool copy() {
        names = std::make_unique<TargetNames>(state.sel.songs());
        names->placeAll(target.string() + "/");
        return CopySelectionToFolder(state, dialogs, target.string() + "/", *names, error);
    }
    // Runs the command with the batch file name given and the CDs asked for put in.
    void command(const std::string& batch) {
        dialogs.names = {batch};
        dialogs.answers.assign(cds.size(), ResultRetry);
        CopySelectionToDisk(state, dialogs);
    }
    Texts questions() const {
        Texts texts;
        for (const ScriptedDialogs::Asked& a : dialogs.asked)
            if (a.what == "messageDialog")
                texts.push_back(a.text);
        return texts;
    }

    TempFolder folder;
    const fs::path drive = folder.path() / "drive";
    const fs::path target = folder.path() / "copies";
    std::map<std::string, std::map<std::string, std::string>> cds;
    std::unique_ptr<TargetNames> names;
    std::string error;
};

TEST_F(CopyToDiskTest, EachCdIsAskedForOnceInCdOrder) {
    track("B", "Rock/b1.mp3", "bee one", "Zed");
    track("A", "a1.mp3", "ay one");
    track("B", "Pop/b2.mp3", "bee two", "Abe");
    selectRows({0, 1, 2});
    dialogs.answers = {ResultRetry, ResultRetry};
    ASSERT_TRUE(copy());
    EXPECT_EQ(questions(), (Texts{"a1.mp3 (cd A) not found.", "Pop\\b2.mp3 (cd B) not found."}));
    EXPECT_EQ(FolderContents(target), (Texts{"a1.mp3=ay one", "b1.mp3=bee one", "b2.mp3=bee two"}));
    EXPECT_EQ(CopyOrder(state.sel.songs()), (std::vector<int>{1, 2, 0}));
}

TEST_F(CopyToDiskTest, CopyOrderKeepsOneRowPerKeyAndFile) {
    // Rows 0 and 3 are one track; rows 1 and 2 differ only in their file's name.
    track("B", "x.mp3", "1");
    track("A", "same1.mp3", "2");
    track("a", "same2.mp3", "3");
    selectRows({0, 1, 2, 0});
    EXPECT_EQ(CopyOrder(state.sel.songs()), (std::vector<int>{1, 2, 3}));
}

TEST_F(CopyToDiskTest, DifferentFilesOfOneNameAllArriveAndASecondRunCopiesNothing) {
    // Paths differ: the locator knows a CD only by the paths on it.
    track("CD1", "01.mp3", "first");
    track("CD2", "d2/01.mp3", "second");
    track("CD2", "x/01.MP3", "third");
    track("CD1", "01.mp3", "first"); // one file twice in the catalogue
    selectRows({0, 1, 2, 3, 1});
    dialogs.answers = {ResultRetry, ResultRetry};
    ASSERT_TRUE(copy());
    EXPECT_EQ(FolderContents(target),
              (Texts{"01 (2).mp3=second", "01 (3).MP3=third", "01.mp3=first"}));
    EXPECT_EQ(names->rows(), (Texts{"01.mp3", "01 (2).mp3", "01 (3).MP3", "01.mp3", "01 (2).mp3"}));

    fs::remove_all(drive); // no CD in: a second run must not need one
    dialogs.asked.clear();
    ASSERT_TRUE(copy());
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(FolderContents(target).size(), 3u);
}

// A copy is there only under its exact name with its source's size. Any other file keeps its
// name and the copy takes the next free one, which the batch names; nothing is overwritten.
TEST_F(CopyToDiskTest, OnlyTheSameFileUnderTheSameNameCountsAsCopied) {
    track("A", "track00.mp3", "zero");
    track("A", "track01.mp3", "one");
    track("A", "track02.mp3", "two, whole");
    track("A", "track03.mp3", "three");
    addTrack("A", "track04.mp3", "A", "T", 200, 0); // a size the catalogue does not know
    cds["A"]["track04.mp3"] = "four!";
    selectRows({0, 1, 2, 3, 4});
    folder.write("copies/TRACK00.MP3", "unrelated");
    folder.write("copies/track01.mp3", "one");
    folder.write("copies/track02.mp3", "two, c"); // cut short
    folder.write("copies/track03.mp3", "three, another file");
    folder.write("copies/track03 (2).mp3", "and one more");
    folder.write("copies/track04.mp3", "4444");
    command((target / "make.bat").string());
    EXPECT_EQ(dialogs.asked.back().text, "Files copied to " + target.string() + "/");
    Texts copies = FolderContents(target);
    std::erase_if(copies, [](const std::string& file) { return file.starts_with("make."); });
    EXPECT_EQ(copies, (Texts{"TRACK00.MP3=unrelated", "track00.mp3=zero", "track01.mp3=one",
                             "track02 (2).mp3=two, whole", "track02.mp3=two, c",
                             "track03 (2).mp3=and one more", "track03 (3).mp3=three",
                             "track03.mp3=three, another file", "track04 (2).mp3=four!",
                             "track04.mp3=4444"}));
    EXPECT_EQ(TempFolder::read((target / "make.bat").string()),
              "call conv \"track00.mp3\" song01.wav\r\n"
              "call conv \"track01.mp3\" song02.wav\r\n"
              "call conv \"track02 (2).mp3\" song03.wav\r\n"
              "call conv \"track03 (3).mp3\" song04.wav\r\n"
              "call conv \"track04 (2).mp3\" song05.wav\r\n");
    EXPECT_NE(TempFolder::read((target / "make.sh").string()).find("'track04 (2).mp3'"),
              std::string::npos);

    // A second run finds every copy there: it copies nothing more.
    EXPECT_TRUE(copy());
    EXPECT_EQ(FolderContents(target).size(), copies.size() + 3); // and the three batch files
    EXPECT_EQ(names->rows()[4], "track04 (2).mp3");
}

// The batch quotes each name and the command interpreter expands %: the copies' names hold
// neither a quote nor a %, nor what Windows forbids, and a long one keeps its extension.
TEST_F(CopyToDiskTest, TheBatchNamesCopiesItCanRunSafely) {
    track("A", "Rock/say \"hi\" & del %WINDIR% <now>.mp3", "one");
    track("A", "Rock/" + std::string(70, 'l') + ".mp3", "long");
    selectRows({0, 1});
    const std::string batch = (target / "make.bat").string();
    command(batch);
    EXPECT_EQ(TempFolder::read(batch),
              "call conv \"say _hi_ & del _WINDIR_ _now_.mp3\" song01.wav\r\n"
              "call conv \"" +
                  std::string(60, 'l') + ".mp3\" song02.wav\r\n");
    EXPECT_TRUE(fs::exists(target / "say _hi_ & del _WINDIR_ _now_.mp3"));
    EXPECT_TRUE(fs::exists(target / (std::string(60, 'l') + ".mp3")));
}

// A folder past 255 characters takes the batch and the copies whole, not its parent.
TEST_F(CopyToDiskTest, CopiesIntoAFolderOfAnyLength) {
    track("A", "one.mp3", "one");
    selectRows({0});
    const fs::path deep = target / std::string(200, 'd') / std::string(60, 'e');
    fs::create_directories(deep);
    ASSERT_GT(deep.string().size(), 266u);
    command((deep / "make.bat").string());
    EXPECT_EQ(dialogs.asked.back().text, "Files copied to " + deep.string() + "/");
    EXPECT_EQ(TempFolder::read((deep / "one.mp3").string()), "one");
    EXPECT_EQ(TempFolder::read((deep / "make.bat").string()),
              "call conv \"one.mp3\" song01.wav\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(target), {}), 1); // nothing beside the folder
}

// A copy the system refuses is reported with the file and the system's reason.
TEST_F(CopyToDiskTest, AFailedCopyIsToldWithItsReason) {
    track("A", "one.mp3", "one");
    selectRows({0});
    const fs::path gone = target / "gone";
    command((gone / "make.bat").string());
    EXPECT_EQ(dialogs.asked.back().text,
              "Error copying files to " + gone.string() + "/ !\none.mp3: " + std::strerror(ENOENT));
    EXPECT_EQ(dialogs.asked.back().kind, int(MessageKind::Error));
}

// In a sticky folder that everyone may write, a link another user planted under a copy's name
// or the batch's is never followed: the copy takes its next name, the batch replaces the link.
TEST_F(CopyToDiskTest, LinksPlantedInASharedFolderAreNeverFollowed) {
    if (geteuid() != 0)
        GTEST_SKIP() << "planting a link of another user takes root";
    const std::string victim = folder.write("victim.mp3", "v!!"); // the size of the source
    const std::string batchVictim = folder.write("victim.bat", "precious");
    ASSERT_EQ(chmod(target.c_str(), 01777), 0);
    for (const auto& [name, named] : {std::pair{"one.mp3", victim}, {"make.bat", batchVictim}}) {
        fs::create_symlink(named, target / name);
        ASSERT_EQ(lchown((target / name).c_str(), 4242, 4242), 0);
    }
    track("A", "one.mp3", "one");
    selectRows({0});
    command((target / "make.bat").string());
    EXPECT_EQ(dialogs.asked.back().text, "Files copied to " + target.string() + "/");
    EXPECT_EQ(TempFolder::read(victim), "v!!");
    EXPECT_EQ(TempFolder::read(batchVictim), "precious");
    EXPECT_TRUE(fs::is_symlink(target / "one.mp3"));
    EXPECT_EQ(TempFolder::read((target / "one (2).mp3").string()), "one");
    EXPECT_FALSE(fs::is_symlink(target / "make.bat"));
    EXPECT_EQ(TempFolder::read((target / "make.bat").string()),
              "call conv \"one (2).mp3\" song01.wav\r\n");
}

TEST_F(CopyToDiskTest, GivingUpOnACdEndsTheCopyAndKeepsWhatWasCopied) {
    track("A", "a.mp3", "ay");
    track("B", "b.mp3", "bee");
    track("C", "c.mp3", "cee");
    selectRows({0, 1, 2});
    dialogs.answers = {ResultRetry, ResultCancel};
    EXPECT_FALSE(copy());
    EXPECT_EQ(questions(), (Texts{"a.mp3 (cd A) not found.", "b.mp3 (cd B) not found."}));
    EXPECT_EQ(FolderContents(target), Texts{"a.mp3=ay"});
}

TEST_F(CopyToDiskTest, ProgressCountsFilesAndBytesAndCancelLeavesNoPartialFile) {
    const std::string big(3 << 20, 'b'); // several blocks
    track("A", "small.mp3", std::string(1000, 's'));
    track("A", "big.mp3", big);
    selectRows({0, 1});
    insert("A");
    ASSERT_TRUE(copy());
    EXPECT_EQ(dialogs.progressTitles, Texts{"Copy to Disk"});
    EXPECT_EQ(dialogs.progressOpen, 0);
    ASSERT_FALSE(dialogs.progress.empty());
    const std::int64_t total = big.size() + 1000;
    EXPECT_EQ(dialogs.progress.front().text, "File 1 of 2: big.mp3\n0.0 of 3.0 MB");
    EXPECT_EQ(dialogs.progress.back().done, total);
    std::int64_t last = 0;
    for (const ScriptedDialogs::Progress& p : dialogs.progress) {
        EXPECT_EQ(p.total, total);
        EXPECT_GE(p.done, last);
        last = p.done;
    }

    fs::remove_all(target);
    fs::create_directories(target);
    dialogs.progress.clear();
    dialogs.cancelAtReport = 2; // within the big file
    EXPECT_FALSE(copy());
    EXPECT_EQ(dialogs.progressOpen, 0);
    EXPECT_TRUE(fs::is_empty(target)); // neither the file nor a temporary one
}

TEST_F(CopyToDiskTest, AnUnknownSizeIsCountedAsTheFilesOwn) {
    addTrack("A", "a.mp3", "A", "T", 200, 0); // the catalogue does not know it; the file has 3000
    cds["A"]["a.mp3"] = std::string(3000, 'a');
    selectRows({0});
    insert("A");
    ASSERT_TRUE(copy());
    EXPECT_EQ(dialogs.progress.front().total, 0);
    EXPECT_EQ(dialogs.progress.back().done, 3000);
    EXPECT_EQ(dialogs.progress.back().total, 3000);
}

// With CD A in the drive, a track of CD B whose path A also holds is not taken from A: its
// known size tells the two files apart, and CD B is asked for.
TEST_F(CopyToDiskTest, AnotherCdsFileAtTheSamePathIsNeverCopied) {
    track("A", "Rock/01.mp3", "disc A's first track");
    track("B", "Rock/01.mp3", "disc B's");
    selectRows({1});
    insert("A");
    dialogs.answers = {ResultRetry};
    ASSERT_TRUE(copy());
    EXPECT_EQ(questions(), Texts{"Rock\\01.mp3 (cd B) not found."});
    EXPECT_EQ(FolderContents(target), Texts{"01.mp3=disc B's"});

    fs::remove_all(target);
    fs::create_directories(target);
    insert("A");
    dialogs.asked.clear();
    dialogs.answers = {ResultCancel};
    EXPECT_FALSE(copy());
    EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(CopyToDiskTest, FullDiskFailsAndLeavesNoPartialFile) {
    track("A", "fits.mp3", std::string(1000, 'f'));
    track("A", "huge.mp3", std::string(300000, 'h'));
    selectRows({0, 1});
    insert("A");
    {
        FileSizeLimit limit(100000);
        EXPECT_FALSE(copy());
    }
    EXPECT_EQ(FolderContents(target), Texts{"fits.mp3=" + std::string(1000, 'f')});
    // The next run, with room, copies what is missing.
    ASSERT_TRUE(copy());
    EXPECT_EQ(fs::file_size(target / "huge.mp3"), 300000u);
}

TEST_F(CopyToDiskTest, CommandWritesTheBatchThenCopies) {
    state.settings.CopyPath = "/copy/path/";
    track("B", "Rock/One.mp3", "one");
    track("A", "Two.mp3", "two");
    selectRows({0, 1});
    const std::string batch = (target / "make.bat").string();
    dialogs.names = {batch};
    dialogs.answers = {ResultRetry, ResultRetry};
    CopySelectionToDisk(state, dialogs);

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const FileDialogRequest request = dialogs.fileRequests[0];
    EXPECT_EQ(request.title, "Select path & convert batch");
    EXPECT_EQ(request.filter, "MP3 conver bat (*.bat)");
    EXPECT_EQ(request.defaultExtension, "bat");
    EXPECT_EQ(request.initialFolder, "/copy/path/");
    EXPECT_EQ(request.initialName, "");
    EXPECT_TRUE(request.askOverwrite);
    EXPECT_EQ(TempFolder::read(batch),
              "call conv \"One.mp3\" song01.wav\r\ncall conv \"Two.mp3\" song02.wav\r\n");
    EXPECT_EQ(FolderContents(target).size(), 5u); // with the shell batch and the cue sheet
    ASSERT_EQ(dialogs.asked.back().what, "messageBox");
    EXPECT_EQ(dialogs.asked.back().text, "Files copied to " + target.string() + "/");
    EXPECT_EQ(dialogs.asked.back().kind, int(MessageKind::Information));
}

// The dialog's name is a native path: the batches and the copies go exactly into its folder.
TEST_F(CopyToDiskTest, TheDialogsNameIsUsedAsGiven) {
    track("A", "One.mp3", "one");
    selectRows({0});
    const BackslashFolders folders(folder, "x.bat");
    folder.write("b/s/One.mp3", "unrelated");
    command(folders.native);
    EXPECT_EQ(TempFolder::read(folders.native), "call conv \"One.mp3\" song01.wav\r\n");
    EXPECT_EQ(TempFolder::read(folders.folder + "One.mp3"), "one");
    EXPECT_TRUE(fs::exists(folders.folder + "x.cue"));
    EXPECT_TRUE(fs::exists(folders.folder + "x.sh"));
    EXPECT_TRUE(folders.unrelatedUntouched());
    EXPECT_EQ(TempFolder::read(folder.file("b/s/One.mp3")), "unrelated");
    EXPECT_EQ(FolderContents(folder.path() / "b/s").size(), 2u);
    EXPECT_EQ(dialogs.asked.back().text, "Files copied to " + folders.folder);
}

TEST_F(CopyToDiskTest, CommandReportsAFailedCopyAfterWritingTheBatch) {
    track("A", "a.mp3", "ay");
    selectRows({0});
    const std::string batch = (target / "make.bat").string();
    dialogs.names = {batch};
    dialogs.answers = {ResultCancel};
    CopySelectionToDisk(state, dialogs);
    EXPECT_EQ(TempFolder::read(batch), "call conv \"a.mp3\" song01.wav\r\n");
    EXPECT_EQ(dialogs.asked.back().text, "Error copying files to " + target.string() + "/ !");
    EXPECT_EQ(dialogs.asked.back().kind, int(MessageKind::Error));
}

TEST_F(CopyToDiskTest, CommandWithAnEmptySelectionOrACancelledDialog) {
    const std::string batch = (target / "empty.bat").string();
    dialogs.names = {batch, std::nullopt};
    CopySelectionToDisk(state, dialogs);
    EXPECT_EQ(TempFolder::read(batch), "");
    EXPECT_EQ(dialogs.asked.back().text, "Files copied to " + target.string() + "/");

    fs::remove_all(target);
    fs::create_directories(target);
    dialogs.asked.clear();
    CopySelectionToDisk(state, dialogs);
    EXPECT_EQ(dialogs.asked.size(), 1u); // the dialog only
    EXPECT_TRUE(fs::is_empty(target));
}

} // namespace
} // namespace kavro
