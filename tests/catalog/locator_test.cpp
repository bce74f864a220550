#include "catalog/core/locator.h"

#include "catalog/core/settings.h"
#include "catalog/core/song.h"
#include "platform/files.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>

namespace kavro {
namespace {

// Answers the CD question and, before answering, lets the test change the world (put the
// CD in).
class InsertingDialogs : public ScriptedDialogs {
public:
    // Receives the number of questions asked so far, the current one included, so the first call
    // gets 1.
    std::function<void(int question)> beforeAnswer;

    DialogResult messageDialog(const std::string& text, DialogKind kind, DialogButtons buttons,
                               DialogButton focusButton, int helpContext) override {
        // The base class goes first, because it records the question and the hook's number is
        // taken from that record. The caller still sees the world as the hook left it, as the
        // answer is returned last.
        const DialogResult answer =
            ScriptedDialogs::messageDialog(text, kind, buttons, focusButton, helpContext);
        // Tests that need no change leave the hook empty, and calling an empty std::function would
        // throw.
        if (beforeAnswer)
            beforeAnswer(int(asked.size()));
        return answer;
    }
};

// A found file is named as the file system names it: the stored path's backslashes as slashes.
std::string Slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

class LocatorTest : public ::testing::Test {
protected:
    // A source path: a folder of the test, ending in a separator as configured ones do.
    std::string source(const std::string& folderName) {
        std::filesystem::create_directories(folder.path() / folderName);
        // The folder part keeps the system's separators and only the end is a backslash. Expected
        // results therefore join this text and the track's name as they stand.
        return folder.file(folderName) + "\\";
    }
    // Paths go in from index 1, since index 0 is kept for the import folder: three paths fill 1 to
    // 3 and give a count of 3.
    void configure(std::vector<std::string> paths) {
        settings.SourcePathCount = int(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i)
            settings.SourcePaths[i + 1] = paths[i];
    }

    TempFolder folder;
    Settings settings;
    InsertingDialogs dialogs;
};

// While the question is up the window asks, every second, whether the file has come: it has
// once a file of the track's name (and of its size, when known) is on a source path.
TEST_F(LocatorTest, TheQuestionAsksWhetherTheFileHasCome) {
    configure({source("E"), source("CD")});
    std::vector<bool> present;
    dialogs.beforeAnswer = [&](int) {
        present.push_back(dialogs.filePresent());
        folder.write("CD/A/T.MP3", "x");
        present.push_back(dialogs.filePresent());
        folder.write("CD/A/T.MP3", "whole");
        present.push_back(dialogs.filePresent());
    };
    dialogs.answers = {ResultCancel};
    std::string name = "A\\T.MP3";
    EXPECT_FALSE(LocateTrack(settings, dialogs, name, "CD1", 5));
    EXPECT_EQ(present, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(name, "A\\T.MP3");
}

TEST_F(LocatorTest, FirstSourcePathHoldingTheFileWins) {
    const std::string e = source("E"), f = source("F"), g = source("G");
    folder.write("F/MIRA/RAIN.MP3", "f");
    folder.write("G/MIRA/RAIN.MP3", "g");
    configure({e, f, g});
    std::string name = "MIRA\\RAIN.MP3";
    EXPECT_TRUE(FindOnSourcePaths(settings, name));
    EXPECT_EQ(name, Slashed(f + "MIRA\\RAIN.MP3"));
}

TEST_F(LocatorTest, ImportFolderIsTriedFirstWhileSet) {
    const std::string cd = source("CD"), import = source("IMPORT");
    folder.write("CD/A.MP3", "cd");
    folder.write("IMPORT/A.MP3", "import");
    configure({cd});
    std::string name = "A.MP3";
    settings.importRoot = import;
    EXPECT_TRUE(FindOnSourcePaths(settings, name));
    EXPECT_EQ(name, Slashed(import + "A.MP3"));
    name = "A.MP3";
    settings.importRoot.clear();
    EXPECT_TRUE(FindOnSourcePaths(settings, name));
    EXPECT_EQ(name, Slashed(cd + "A.MP3"));
}

// The names on disk are lower case in every part, so folders as well as the file must match
// without regard to case.
TEST_F(LocatorTest, NamesMatchWithoutRegardToCase) {
    const std::string cd = source("cd");
    folder.write("cd/mira/blue/rain.mp3", "x");
    configure({cd});
    std::string name = "MIRA\\BLUE\\RAIN.MP3";
    EXPECT_TRUE(FindOnSourcePaths(settings, name));
}

struct MissCase {
    const char* label;
    std::string name;
};

class LocatorMissTest : public LocatorTest, public ::testing::WithParamInterface<MissCase> {};

// A failed search must leave the name as it was, so that it can be looked for again or shown to
// the user.
TEST_P(LocatorMissTest, IsNotFoundAndNameStays) {
    const std::string cd = source("CD");
    folder.write("CD/FOLDER/INSIDE.MP3", "x");
    // A long name that does exist, so the overlong one must not be cut down and taken for it.
    folder.write("CD/" + std::string(230, 'N') + ".MP3", "x");
    configure({cd});
    std::string name = GetParam().name;
    EXPECT_FALSE(FindOnSourcePaths(settings, name)) << GetParam().label;
    EXPECT_EQ(name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Misses, LocatorMissTest,
    ::testing::Values(MissCase{"absent", "NOPE.MP3"}, MissCase{"a folder", "FOLDER"},
                      // Source path and name together pass what the system takes.
                      MissCase{"too long", std::string(MaxPathLength(), 'N') + ".MP3"}));

// A name that fits a record may make a full path longer than 255 characters.
TEST_F(LocatorTest, AFullPathPast255CharactersIsFound) {
    const std::string cd = source("CD");
    configure({cd});
    const std::string name = std::string(200, 'F') + "\\" + std::string(50, 'N') + ".MP3";
    folder.write("CD/" + std::string(200, 'F') + "/" + std::string(50, 'N') + ".MP3", "x");
    std::string found = name;
    ASSERT_GT((cd + name).size(), 255u);
    EXPECT_TRUE(FindOnSourcePaths(settings, found));
    EXPECT_EQ(found, Slashed(cd + name));
}

// A track whose size the catalogue knows is found only in a file of that size; a file of
// another size at its path is another CD's, so the next source path is tried.
TEST_F(LocatorTest, AKnownSizeSkipsAFileOfAnotherSize) {
    const std::string e = source("E"), f = source("F");
    folder.write("E/01.MP3", "disc A");
    folder.write("F/01.MP3", "disc B!");
    configure({e, f});
    struct Case {
        std::int64_t size;
        std::string found; // "" when not found
    };
    const Case cases[] = {{0, e + "01.MP3"}, {6, e + "01.MP3"}, {7, f + "01.MP3"}, {8, ""}};
    for (const Case& c : cases) {
        std::string name = "01.MP3";
        EXPECT_EQ(FindOnSourcePaths(settings, name, c.size), !c.found.empty()) << c.size;
        EXPECT_EQ(name, c.found.empty() ? "01.MP3" : Slashed(c.found)) << c.size;
    }
}

// Sizes are held in 32 bits; the largest stands for every file at least that long.
TEST_F(LocatorTest, TheLargestSizeStandsForEveryLargerFile) {
    const std::string e = source("E");
    configure({e});
    const std::string big = folder.write("E/BIG.MP3", "");
    // The file is 2147483653 bytes long, 6 more than the largest 32-bit value asked for below.
    std::filesystem::resize_file(big, (std::uintmax_t(1) << 31) + 5); // sparse: no disk used
    std::string name = "BIG.MP3";
    EXPECT_TRUE(FindOnSourcePaths(settings, name, std::numeric_limits<std::int32_t>::max()));
    name = "BIG.MP3";
    // 5 is what remains of the length without 2^31, so a comparison that lost the high bit would
    // wrongly match here.
    EXPECT_FALSE(FindOnSourcePaths(settings, name, 5));
}

// In a run over many tracks the user is asked for a CD once: after Cancel, its other tracks are
// taken where they are found and given up on without a question; other CDs are still asked for.
TEST_F(LocatorTest, ACdGivenUpOnInARunIsNotAskedForAgain) {
    configure({source("DRIVE")});
    folder.write("DRIVE/HERE.MP3", "x");
    GivenUpCDs givenUp;
    // Just two answers for five tracks: one for CD1 and one for CD2.
    dialogs.answers = {ResultCancel, ResultCancel};
    // A.MP3 is asked for and cancelled, which gives up CD1. B.MP3 and D.MP3 then fail silently,
    // yet HERE.MP3 is found, so the search comes before the check for given-up CDs. C.MP3 brings
    // the only other question.
    const std::vector<std::pair<std::string, std::string>> tracks = {{"A.MP3", "CD1"},
                                                                     {"B.MP3", "CD1"},
                                                                     {"HERE.MP3", "CD1"},
                                                                     {"C.MP3", "CD2"},
                                                                     {"D.MP3", "CD1"}};
    std::vector<bool> found;
    for (const auto& [file, cdid] : tracks) {
        std::string name = file;
        // The same set is passed for each track and carries the memory of the run; size 0 accepts
        // a file of any length.
        found.push_back(LocateTrack(settings, dialogs, name, cdid, 0, &givenUp));
    }
    EXPECT_EQ(found, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"A.MP3 (cd CD1) not found.", "C.MP3 (cd CD2) not found."}));
    EXPECT_EQ(givenUp, (GivenUpCDs{"CD1", "CD2"}));
}

TEST_F(LocatorTest, ATrackIsLookedUpByItsPathCdAndSize) {
    const std::string e = source("E"), f = source("F");
    folder.write("E/ROCK/01.MP3", "disc A");
    folder.write("F/ROCK/01.MP3", "disc B!");
    configure({e, f});
    TSong song;
    song.FileName = PathText("ROCK\\01.MP3");
    song.CDID.assign("B");
    song.Size = 7;
    std::string path;
    EXPECT_TRUE(LocateTrack(settings, dialogs, song, path));
    EXPECT_EQ(path, Slashed(f + "ROCK\\01.MP3"));
    EXPECT_EQ(song.FileName.str(), "ROCK\\01.MP3");
}

// The name is the full path of a file that exists, yet it is not found: names are tried only below
// a source path, and none is configured here.
TEST_F(LocatorTest, NoSourcePathFindsNothing) {
    folder.write("A.MP3", "x");
    std::string name = folder.file("A.MP3");
    EXPECT_FALSE(FindOnSourcePaths(settings, name));
}

TEST_F(LocatorTest, RetryFindsTheCdOnceItIsInserted) {
    const std::string drive = source("DRIVE");
    configure({drive});
    dialogs.answers = {ResultRetry, ResultRetry, ResultRetry};
    dialogs.beforeAnswer = [&](int question) {
        if (question == 3)
            folder.write("DRIVE/MIRA/BLUE/RAIN.MP3", "now in the drive");
    };
    std::string name = "MIRA\\BLUE\\RAIN.MP3";
    EXPECT_TRUE(LocateTrack(settings, dialogs, name, "CD017"));
    EXPECT_EQ(name, Slashed(drive + "MIRA\\BLUE\\RAIN.MP3"));
    ASSERT_EQ(dialogs.asked.size(), 3u);
    const ScriptedDialogs::Asked& asked = dialogs.asked[0];
    EXPECT_EQ(asked.text, "MIRA\\BLUE\\RAIN.MP3 (cd CD017) not found.");
    EXPECT_EQ(asked.kind, int(DialogKind::Error));
    EXPECT_EQ(asked.buttons, ButtonBit(DialogButton::Retry) | ButtonBit(DialogButton::Cancel));
    EXPECT_EQ(asked.focus, int(DialogButton::Retry));
}

TEST_F(LocatorTest, CancelGivesUpAndLeavesTheName) {
    configure({source("DRIVE")});
    // The Retry leads to another search and a second question, and the Cancel ends it: two
    // questions in all.
    dialogs.answers = {ResultRetry, ResultCancel};
    std::string name = "MIRA\\RAIN.MP3";
    EXPECT_FALSE(LocateTrack(settings, dialogs, name, "CD1"));
    EXPECT_EQ(name, "MIRA\\RAIN.MP3");
    EXPECT_EQ(dialogs.asked.size(), 2u);
}

// No answers are scripted, as a file that is there must be found without any question.
TEST_F(LocatorTest, FoundFileAsksNothing) {
    configure({source("DRIVE")});
    folder.write("DRIVE/A.MP3", "x");
    std::string name = "A.MP3";
    EXPECT_TRUE(LocateTrack(settings, dialogs, name, "CD1"));
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST(TrackNotFoundText, CutsTheCdIdAndTheWholeText) {
    // Of the 25 characters of the CD's id, 20 are shown.
    EXPECT_EQ(TrackNotFoundText("A.MP3", std::string(25, 'C')),
              "A.MP3 (cd " + std::string(20, 'C') + ") not found.");
    // The whole text is limited to 255 characters: 250 for the name and 5 for " (cd ", which
    // leaves no room for the id or the rest.
    EXPECT_EQ(TrackNotFoundText(std::string(250, 'N'), "CD1"), std::string(250, 'N') + " (cd ");
}

} // namespace
} // namespace kavro
