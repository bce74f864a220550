#include "catalog/core/locator.h"

#include "catalog/core/settings.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace kavro {
namespace {

// Answers the CD question and, before answering, lets the test change the world (put the
// CD in).
class InsertingDialogs : public ScriptedDialogs {
public:
    std::function<void(int question)> beforeAnswer;

    DialogResult messageDialog(const std::string& text, DialogKind kind, DialogButtons buttons,
                               DialogButton focusButton, int helpContext) override {
        const DialogResult answer =
            ScriptedDialogs::messageDialog(text, kind, buttons, focusButton, helpContext);
        if (beforeAnswer)
            beforeAnswer(int(asked.size()));
        return answer;
    }
};

class LocatorTest : public ::testing::Test {
protected:
    // A source path: a folder of the test, ending in a separator as configured ones do.
    std::string source(const std::string& folderName) {
        std::filesystem::create_directories(folder.path() / folderName);
        return folder.file(folderName) + "\\";
    }
    void configure(std::vector<std::string> paths) {
        settings.SourcePathCount = int(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i)
            settings.SourcePaths[i + 1] = paths[i];
    }

    TempFolder folder;
    Settings settings;
    InsertingDialogs dialogs;
};

TEST_F(LocatorTest, FirstSourcePathHoldingTheFileWins) {
    const std::string e = source("E"), f = source("F"), g = source("G");
    folder.write("F/MIRA/RAIN.MP3", "f");
    folder.write("G/MIRA/RAIN.MP3", "g");
    configure({e, f, g});
    std::string name = "MIRA\\RAIN.MP3";
    EXPECT_TRUE(FindOnSourcePaths(settings, name));
    EXPECT_EQ(name, f + "MIRA\\RAIN.MP3");
}

TEST_F(LocatorTest, ImportFolderIsTriedFirstWhileSet) {
    const std::string cd = source("CD"), import = source("IMPORT");
    folder.write("CD/A.MP3", "cd");
    folder.write("IMPORT/A.MP3", "import");
    configure({cd});
    std::string name = "A.MP3";
    settings.SourcePaths[0] = import;
    EXPECT_TRUE(FindOnSourcePaths(settings, name));
    EXPECT_EQ(name, import + "A.MP3");
    name = "A.MP3";
    settings.SourcePaths[0].clear();
    EXPECT_TRUE(FindOnSourcePaths(settings, name));
    EXPECT_EQ(name, cd + "A.MP3");
}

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

TEST_P(LocatorMissTest, IsNotFoundAndNameStays) {
    const std::string cd = source("CD");
    folder.write("CD/FOLDER/INSIDE.MP3", "x");
    folder.write("CD/" + std::string(230, 'N') + ".MP3", "x");
    configure({cd});
    std::string name = GetParam().name;
    EXPECT_FALSE(FindOnSourcePaths(settings, name)) << GetParam().label;
    EXPECT_EQ(name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Misses, LocatorMissTest,
    ::testing::Values(MissCase{"absent", "NOPE.MP3"}, MissCase{"a folder", "FOLDER"},
                      // The file exists, but source path and name together pass 255.
                      MissCase{"too long", std::string(230, 'N') + ".MP3"}));

TEST_F(LocatorTest, TooLongANameIsNotTakenForTheFileItsFirst255CharactersName) {
    const std::string cd = source("CD");
    configure({cd});
    const std::string name = std::string(230, 'N') + ".MP3";
    folder.write("CD/" + (cd + name).substr(cd.size(), 255 - cd.size()), "another file");
    std::string found = name;
    EXPECT_FALSE(FindOnSourcePaths(settings, found));
}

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
    EXPECT_EQ(name, drive + "MIRA\\BLUE\\RAIN.MP3");
    ASSERT_EQ(dialogs.asked.size(), 3u);
    const ScriptedDialogs::Asked& asked = dialogs.asked[0];
    EXPECT_EQ(asked.text, "MIRA\\BLUE\\RAIN.MP3 (cd CD017) not found.");
    EXPECT_EQ(asked.kind, int(DialogKind::Error));
    EXPECT_EQ(asked.buttons, ButtonBit(DialogButton::Retry) | ButtonBit(DialogButton::Cancel));
    EXPECT_EQ(asked.focus, int(DialogButton::Retry));
}

TEST_F(LocatorTest, CancelGivesUpAndLeavesTheName) {
    configure({source("DRIVE")});
    dialogs.answers = {ResultRetry, ResultCancel};
    std::string name = "MIRA\\RAIN.MP3";
    EXPECT_FALSE(LocateTrack(settings, dialogs, name, "CD1"));
    EXPECT_EQ(name, "MIRA\\RAIN.MP3");
    EXPECT_EQ(dialogs.asked.size(), 2u);
}

TEST_F(LocatorTest, FoundFileAsksNothing) {
    configure({source("DRIVE")});
    folder.write("DRIVE/A.MP3", "x");
    std::string name = "A.MP3";
    EXPECT_TRUE(LocateTrack(settings, dialogs, name, "CD1"));
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST(TrackNotFoundText, CutsTheCdIdAndTheWholeText) {
    EXPECT_EQ(TrackNotFoundText("A.MP3", std::string(25, 'C')),
              "A.MP3 (cd " + std::string(20, 'C') + ") not found.");
    EXPECT_EQ(TrackNotFoundText(std::string(250, 'N'), "CD1"), std::string(250, 'N') + " (cd ");
}

} // namespace
} // namespace kavro
