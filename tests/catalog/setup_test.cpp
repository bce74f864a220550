/*
 * Plays a user's work in the setup dialog and checks what reaches the settings and KAVRO.INI.
 * RunSetup hands an editor to the scripted dialog; when the script returns true the edits are
 * taken over and written, and when it returns false they are dropped. Answers and picked folders
 * are queued in the scripted dialogs before the call that uses them, and the questions put to the
 * user are recorded there. Several tests read the file into fresh settings afterwards, because
 * what counts is what the next start will see. Other tests drive the editor directly, or cover the
 * loudness setting, which is written without the dialog.
 */
#include "catalog/settings/setup.h"

#include "catalog/core/app_state.h"
#include "catalog/core/locator.h"
#include "catalog/core/text.h"
#include "catalog/settings/configuration_file.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kavro {
namespace {

// Two source paths, keys the setup removes (CD1, a CD5 past a gap) and one it keeps (List).
const std::string StartIni = "[KAVRO]\r\n"
                             "CD=F:\\\r\n"
                             "CD1=OLD\r\n"
                             "CD2=G:\\\r\n"
                             "CD5=Z:\\\r\n"
                             "CopyPath=C:\\COPY\\\r\n"
                             "PlayPath=C:\\TEMP\\\r\n"
                             "Player=winamp.exe\r\n"
                             "List=MUSIC.LST\r\n";

// Gives each test its own folder with a KAVRO.INI in the program place, already read into the
// state as at a start.
class SetupTest : public ::testing::Test {
protected:
    SetupTest() {
        std::filesystem::create_directories(folder.path() / "program");
        // Both places end in a separator because the file name is put straight behind them. The
        // user folder is named but not created.
        state.configuration = {folder.file("program") + "/", folder.file("user") + "/"};
        folder.write("program/KAVRO.INI", StartIni);
        ReadConfiguration(state.configuration, state.settings, state.CatalogueFileName);
    }

    std::string written() const { return TempFolder::read(folder.file("program/KAVRO.INI")); }
    // Source paths are numbered from 1, so entry 0 is skipped and the count says where the list
    // ends; entries behind it don't show here.
    std::vector<std::string> paths() const {
        return {state.settings.SourcePaths.begin() + 1,
                state.settings.SourcePaths.begin() + 1 + state.settings.SourcePathCount};
    }
    // Deletes the rows one by one from the top, each question answered Yes.
    void deleteEveryRow(SetupEditor& setup) {
        while (!setup.rows().empty()) {
            setup.setCurrentRow(0);
            // The answer has to be queued first, as the question is put and answered inside
            // deletePath.
            dialogs.answers.push_back(ResultYes);
            setup.deletePath();
        }
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    // Built with a reference to the dialogs, so it must be declared after them: members are
    // constructed in the order of their declaration and destroyed in reverse.
    AppState state{dialogs};
};

// One session in the dialog with its expected outcome. The whole file is compared, so the position
// of each line counts as well as its value.
struct SetupCase {
    std::string name;
    std::function<void(SetupEditor&, ScriptedDialogs&)> user; // what the user does before OK
    std::string ini;                                          // KAVRO.INI afterwards
    std::vector<std::string> paths;                           // source paths 1 to the count
    std::string firstPath;                                    // entry 1, counted or not
    std::string playPath;
};

class SetupCaseTest : public SetupTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(SetupCaseTest, TakesOverTheDialogAndWritesKavroIni) {
    const SetupCase& c = GetParam();
    // Stands in for the open dialog: the script edits, and returning true is the press of OK.
    dialogs.setup = [&](SetupEditor& setup) {
        c.user(setup, dialogs);
        return true;
    };
    RunSetup(state, dialogs);
    EXPECT_EQ(written(), c.ini);
    EXPECT_EQ(paths(), c.paths);
    EXPECT_EQ(state.settings.SourcePaths[1], c.firstPath);
    EXPECT_EQ(state.settings.PlayPath, c.playPath);
    // Something left in a queue means that an expected question or folder picker never came up.
    EXPECT_TRUE(dialogs.answers.empty() && dialogs.folders.empty()) << "unused answers";
}

// What is left of StartIni once its CD lines are gone. The setup writes the paths anew at the
// section's end, so the cases append their CD lines to this text.
const std::string KeptLines = "[KAVRO]\r\n"
                              "CopyPath=C:\\COPY\\\r\n"
                              "PlayPath=C:\\TEMP\\\r\n"
                              "Player=winamp.exe\r\n"
                              "List=MUSIC.LST\r\n";

// Needs no fixture, so the case table below can use it, and its signature lets it serve directly
// as a case's user function.
void DeleteAll(SetupEditor& setup, ScriptedDialogs& dialogs) {
    while (!setup.rows().empty()) {
        setup.setCurrentRow(0);
        dialogs.answers.push_back(ResultYes);
        setup.deletePath();
    }
}

// The picker takes its answer from the queue while addPath runs, so the folder must be there
// beforehand.
void Add(SetupEditor& setup, ScriptedDialogs& dialogs, const std::string& folder) {
    dialogs.folders.push_back(folder);
    setup.addPath();
}

// 130 characters and no separator at the end, so one slash is expected behind it wherever it is
// stored.
const std::string LongPath = "/music/" + std::string(120, 'x') + "/cd";

// The paths are numbered without gaps: the first is written as CD, the next as CD2. Deleting all
// rows brings the count to 0 but leaves entry 1 in place, and CD is still written from it, so the
// file never loses its first path in that case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupCaseTest,
    ::testing::Values(
        SetupCase{"BlankRowsSkippedOthersTrimmedAndEnded",
                  [](SetupEditor& setup, ScriptedDialogs& dialogs) {
                      DeleteAll(setup, dialogs);
                      Add(setup, dialogs, "e:");
                      // The blanks at both ends are dropped and a backslash is added, which makes
                      // the stored path d:\mp3\.
                      Add(setup, dialogs, " d:\\mp3 ");
                      // The empty folder reaches neither the settings nor the file, so the count
                      // is 2 and there is no CD3 line.
                      Add(setup, dialogs, "");
                  },
                  KeptLines + "CD=e:\r\nCD2=d:\\mp3\\\r\n",
                  {"e:", "d:\\mp3\\"},
                  "e:",
                  "C:\\TEMP\\"},
        SetupCase{"EveryRowDeletedKeepsTheFirstPathInCd",
                  DeleteAll,
                  KeptLines + "CD=F:\\\r\n",
                  {},
                  "F:\\",
                  "C:\\TEMP\\"},
        SetupCase{"PlayFolderTakenInTheFormItIsRead",
                  [](SetupEditor& setup, ScriptedDialogs&) { setup.playFromHDPath = "C:\\play"; },
                  "[KAVRO]\r\nCopyPath=C:\\COPY\\\r\nPlayPath=C:\\play\\\r\nPlayer=winamp.exe\r\n"
                  "List=MUSIC.LST\r\nCD=F:\\\r\nCD2=G:\\\r\n",
                  {"F:\\", "G:\\"},
                  "F:\\",
                  "C:\\play\\"},
        SetupCase{"DeleteAnsweredNoKeepsTheRow",
                  [](SetupEditor& setup, ScriptedDialogs& dialogs) {
                      // Row 1 is G:\. Although no row changes, OK still rewrites the path lines,
                      // so the stray CD1 and CD5 are gone from the expected text.
                      setup.setCurrentRow(1);
                      dialogs.answers.push_back(ResultNo);
                      setup.deletePath();
                  },
                  KeptLines + "CD=F:\\\r\nCD2=G:\\\r\n",
                  {"F:\\", "G:\\"},
                  "F:\\",
                  "C:\\TEMP\\"},
        SetupCase{"LongPathsAndPlayerKeptWhole",
                  [](SetupEditor& setup, ScriptedDialogs& dialogs) {
                      // The arguments belong to the player's text; all 115 characters have to
                      // arrive in the file.
                      setup.player = "/opt/" + std::string(100, 'p') + " --enqueue";
                      Add(setup, dialogs, LongPath);
                  },
                  "[KAVRO]\r\nCopyPath=C:\\COPY\\\r\nPlayPath=C:\\TEMP\\\r\nPlayer=/opt/" +
                      std::string(100, 'p') +
                      " --enqueue\r\nList=MUSIC.LST\r\nCD=F:\\\r\nCD2=G:\\\r\n" +
                      "CD3=" + LongPath + "/\r\n",
                  {"F:\\", "G:\\", LongPath + "/"},
                  "F:\\",
                  "C:\\TEMP\\"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SetupTest, WhatIsWrittenReadsBackTheSame) {
    dialogs.setup = [&](SetupEditor& setup) {
        dialogs.folders.push_back(LongPath);
        setup.addPath();
        setup.player = "/usr/bin/" + std::string(90, 'a');
        setup.copyToHDPath = "/home/u/" + std::string(90, 'c');
        return true;
    };
    RunSetup(state, dialogs);
    // Fresh settings, so that each value checked below can only have come from the file.
    Settings again;
    std::string list;
    ReadConfiguration(state.configuration, again, list);
    // The two paths of StartIni and the one added.
    EXPECT_EQ(again.SourcePathCount, 3);
    EXPECT_EQ(again.SourcePaths[3], LongPath + "/");
    EXPECT_EQ(again.Player, state.settings.Player);
    EXPECT_EQ(again.CopyPath, state.settings.CopyPath);
    // The dialog doesn't edit the catalogue's name, so writing the other keys must leave its line
    // alone.
    EXPECT_EQ(list, "MUSIC.LST");
}

// Folders that differ only in letter case are other folders here: each path keeps the letters
// it was picked or typed with, through OK and the next start, and finds its own files.
TEST_F(SetupTest, PathsKeepTheirLettersThroughTheNextStart) {
    // The two files differ only in the case of their folder, and their contents tell which one was
    // found. This needs a file system that distinguishes case.
    folder.write("case/music/a.mp3", "lower");
    folder.write("case/Music/a.mp3", "upper");
    const std::string music = folder.file("case/music");
    dialogs.setup = [&](SetupEditor& setup) {
        deleteEveryRow(setup);
        dialogs.folders.push_back(music);
        setup.addPath();
        setup.copyToHDPath = "/tmp/Copy Here";
        setup.playFromHDPath = "/tmp/Play";
        return true;
    };
    RunSetup(state, dialogs);
    Settings again;
    std::string list;
    ReadConfiguration(state.configuration, again, list);
    // The running program and the next start have to agree, so the same checks run on both
    // settings.
    for (const Settings* settings : {&state.settings, &again}) {
        EXPECT_EQ(settings->SourcePaths[1], music + "/");
        EXPECT_EQ(settings->CopyPath, "/tmp/Copy Here/");
        EXPECT_EQ(settings->PlayPath, "/tmp/Play/");
        // Set anew in each round, because a successful search replaces the name with the full path
        // found.
        std::string name = "a.mp3";
        ASSERT_TRUE(FindOnSourcePaths(*settings, name));
        EXPECT_EQ(TempFolder::read(name), "lower");
    }
}

TEST_F(SetupTest, ADeletedPathStaysDeletedWhereTheFileNamedItTwice) {
    folder.write("program/KAVRO.INI", "[KAVRO]\r\nCD=F:\\\r\nCD2=G:\\\r\ncd2 = H:\\\r\n");
    // The fixture has already read the earlier file, so the state must be filled again from this
    // one.
    ReadConfiguration(state.configuration, state.settings, state.CatalogueFileName);
    ASSERT_EQ(paths(), (std::vector<std::string>{"F:\\", "G:\\"}));
    dialogs.setup = [&](SetupEditor& setup) {
        setup.setCurrentRow(1);
        dialogs.answers.push_back(ResultYes);
        setup.deletePath();
        return true;
    };
    RunSetup(state, dialogs);
    EXPECT_EQ(written().find("CD2"), std::string::npos) << written();
    Settings again;
    std::string list;
    ReadConfiguration(state.configuration, again, list);
    // Had the second cd2 line survived, it would be read now that the first is gone, and the count
    // would be 2 with a path the user never saw.
    EXPECT_EQ(again.SourcePathCount, 1);
}

TEST_F(SetupTest, PastedLineBreaksAddNoLineToTheFile) {
    dialogs.setup = [&](SetupEditor& setup) {
        // Written as it stands, this would put a List line of its own into the file and change the
        // catalogue's name.
        setup.player = "p\nList=evil";
        setup.copyToHDPath = "/copy\r\nCD3=x";
        dialogs.folders.push_back("/music\rCD4=y");
        setup.addPath();
        return true;
    };
    RunSetup(state, dialogs);
    // The line break became a blank, so the value stays on one line and the rest of the pasted
    // text stays part of it.
    EXPECT_EQ(state.settings.Player, "p List=evil");
    Settings again;
    std::string list;
    ReadConfiguration(state.configuration, again, list);
    EXPECT_EQ(list, "MUSIC.LST");
    EXPECT_EQ(again.Player, "p List=evil");
    // The settings in memory must have had the same replacement, or the program would behave
    // differently after the next start.
    EXPECT_EQ(again.CopyPath, state.settings.CopyPath);
    EXPECT_EQ(again.CopyPath.find_first_of("\r\n"), std::string::npos);
    // The two paths from before and the pasted one. The CD3 and CD4 inside the pasted texts have
    // not become entries.
    EXPECT_EQ(again.SourcePathCount, 3);
    EXPECT_EQ(CompareText(again.SourcePaths[3], state.settings.SourcePaths[3]), 0);
    EXPECT_EQ(again.SourcePaths[3].find_first_of("\r\n"), std::string::npos);
}

TEST_F(SetupTest, CancelChangesNothing) {
    // A copy, to compare with after the script has edited everything and then cancelled.
    const Settings before = state.settings;
    dialogs.setup = [&](SetupEditor& setup) {
        deleteEveryRow(setup);
        setup.player = "other";
        return false;
    };
    RunSetup(state, dialogs);
    // Even the CD1 and CD5 lines, which an OK would remove, are still there.
    EXPECT_EQ(written(), StartIni);
    EXPECT_EQ(state.settings.SourcePaths, before.SourcePaths);
    EXPECT_EQ(state.settings.SourcePathCount, 2);
    EXPECT_EQ(state.settings.Player, "winamp.exe");
}

// Whatever the answer, the row above the deleted one becomes current; the first stays first.
TEST_F(SetupTest, DeleteAsksWithTheRowAndMovesTheCurrentRowUp) {
    // The steps run in turn on one editor, so each starts with the rows that the step before it
    // left.
    struct Step {
        int current;
        DialogResult answer;
        std::vector<std::string> rows;
        int currentAfter;
    };
    // The new current row is one less than the old, but not below 0 while rows remain: from row 2
    // to 1, from 1 to 0, and 0 stays 0. When the last row goes it becomes -1, meaning none.
    const std::vector<Step> steps{
        {2, ResultNo, {"F:\\", "G:\\", "H:\\"}, 1},
        {1, ResultYes, {"F:\\", "H:\\"}, 0},
        {0, ResultNo, {"F:\\", "H:\\"}, 0},
        {0, ResultYes, {"H:\\"}, 0},
        {0, ResultYes, {}, -1},
    };
    state.settings.SourcePaths[3] = "H:\\";
    // The count has to be raised with the entry, since it decides how many of the array's entries
    // are paths.
    state.settings.SourcePathCount = 3;
    SetupEditor setup(state.settings, dialogs, dialogs);
    for (const Step& step : steps) {
        setup.setCurrentRow(step.current);
        // Put together before the deletion, because the row's text may be gone afterwards.
        const std::string question =
            "Remove " + setup.rows()[std::size_t(step.current)] + " from the Path List ?";
        dialogs.answers.push_back(step.answer);
        setup.deletePath();
        EXPECT_EQ(dialogs.asked.back().text, question);
        EXPECT_EQ(dialogs.asked.back().buttons,
                  ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No));
        EXPECT_EQ(setup.rows(), step.rows);
        EXPECT_EQ(setup.currentRow(), step.currentAfter);
    }
    dialogs.asked.clear();
    setup.deletePath(); // no row: nothing is asked
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(SetupTest, ChangeStartsAtTheRowAndReplacesItWhenConfirmed) {
    SetupEditor setup(state.settings, dialogs, dialogs);
    setup.changePath(); // no current row: no picker
    EXPECT_TRUE(dialogs.asked.empty());
    setup.setCurrentRow(1);
    // The first picker is cancelled and the second one returns a folder. Both open at G:\, which
    // shows that the cancel left the row alone.
    dialogs.folders = {std::nullopt, "/media/cdrom"};
    setup.changePath();
    setup.changePath();
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].text, "G:\\");
    EXPECT_EQ(dialogs.asked[1].text, "G:\\");
    EXPECT_EQ(setup.rows(), (std::vector<std::string>{"F:\\", "/media/cdrom"}));
    EXPECT_EQ(setup.currentRow(), 1);
}

TEST_F(SetupTest, AddAppendsTheChosenFolderAsTheCurrentRow) {
    SetupEditor setup(state.settings, dialogs, dialogs);
    // A cancelled picker adds no row and leaves no current row; the second call appends row 2 and
    // makes it current.
    dialogs.folders = {std::nullopt, "/srv/music"};
    setup.addPath();
    EXPECT_EQ(setup.rows().size(), 2u);
    EXPECT_EQ(setup.currentRow(), -1);
    setup.addPath();
    EXPECT_EQ(setup.rows().back(), "/srv/music");
    EXPECT_EQ(setup.currentRow(), 2);
    EXPECT_EQ(dialogs.asked.back().text, ""); // the picker starts at the current folder
}

// A folder already in the list is not added twice, nor is another row changed into it; the
// user is told. Folders differing in their letters or only in the trailing separator count as
// what they are on this file system.
TEST_F(SetupTest, AFolderAlreadyListedIsNotAddedAgain) {
    // Stored with a separator at the end, while the picker returns folders without one; the
    // comparison must not be misled by that.
    state.settings.SourcePaths[2] = "/media/cdrom/";
    SetupEditor setup(state.settings, dialogs, dialogs);
    // In turn: the same folder as row 1, the same as row 0, a different folder because of its
    // capitals, which is added as row 2, and last an attempt to change row 2 into the folder of
    // row 1.
    dialogs.folders = {"/media/cdrom", "F:\\", "/media/CDROM", "/media/cdrom"};
    setup.addPath();
    setup.addPath();
    setup.addPath();
    EXPECT_EQ(setup.rows(), (std::vector<std::string>{"F:\\", "/media/cdrom/", "/media/CDROM"}));
    setup.setCurrentRow(2);
    setup.changePath();
    EXPECT_EQ(setup.rows()[2], "/media/CDROM");
    std::vector<std::string> told;
    // The folder pickers are recorded in the same list, so only the message boxes are picked out.
    for (const ScriptedDialogs::Asked& a : dialogs.asked)
        if (a.what == "messageBox")
            told.push_back(a.text);
    EXPECT_EQ(told, (std::vector<std::string>{"/media/cdrom is already in the Path List.",
                                              "F:\\ is already in the Path List.",
                                              "/media/cdrom is already in the Path List."}));
    // A row is not compared with itself, otherwise confirming its own folder would be refused. The
    // row takes over the new spelling with the slash.
    dialogs.folders = {"/media/CDROM/"};
    setup.changePath(); // the row itself
    EXPECT_EQ(setup.rows()[2], "/media/CDROM/");
}

TEST_F(SetupTest, AddWithTwentyRowsExplainsInsteadOfPicking) {
    // Fills entries 1 to 20, the last one included, which leaves no free place.
    for (int n = 1; n <= Settings::MaxSourcePaths; ++n)
        state.settings.SourcePaths[std::size_t(n)] = "/cd" + std::to_string(n) + "/";
    state.settings.SourcePathCount = Settings::MaxSourcePaths;
    SetupEditor setup(state.settings, dialogs, dialogs);
    setup.addPath();
    // A single entry, the message, proves that no picker was opened: it would have been recorded
    // too.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].what, "messageBox");
    EXPECT_NE(dialogs.asked[0].text.find("20"), std::string::npos);
    EXPECT_EQ(setup.rows().size(), 20u);
    // With one row less there is room again.
    setup.setCurrentRow(19);
    dialogs.answers.push_back(ResultYes);
    setup.deletePath();
    // Deleting the last of the 20 rows leaves 19, so the picker may open again and the new folder
    // becomes the twentieth row.
    dialogs.folders.push_back("/cd21");
    setup.addPath();
    EXPECT_EQ(setup.rows().back(), "/cd21");
}

TEST_F(SetupTest, ThePlayerIsChosenAmongProgramsAndStaysOneWord) {
    SetupEditor setup(state.settings, dialogs, dialogs);
    // A cancelled choice, a plain path and a path with a blank, used up by the three calls in this
    // order.
    dialogs.names = {std::nullopt, "/usr/bin/mpv", "/opt/My Player/run"};
    setup.choosePlayer();
    EXPECT_EQ(setup.player, "winamp.exe");
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const FileDialogRequest& request = dialogs.fileRequests[0];
    EXPECT_EQ(request.title, "Select External Player");
    EXPECT_TRUE(request.programsOnly);
    EXPECT_EQ(request.initialName, "winamp.exe");
    setup.choosePlayer();
    EXPECT_EQ(setup.player, "/usr/bin/mpv");
    setup.choosePlayer();
    // The player's text may carry arguments after a blank, so a path that contains one is put in
    // quotes to remain a single word.
    EXPECT_EQ(setup.player, "\"/opt/My Player/run\"");
}

TEST_F(SetupTest, EvenLoudnessIsAKeyOfItsOwnThatOlderFilesLackAndTheSetupKeeps) {
    EXPECT_EQ(state.settings.Loudness, std::nullopt); // a file of before reads as off
    // Takes effect and is written at once, without a pass through the setup dialog.
    SetEvenLoudness(state, true);
    EXPECT_EQ(state.settings.Loudness, -16.0);
    // The key is appended at the section's end, as a whole number without decimals, and the other
    // lines are unchanged.
    EXPECT_EQ(written(), StartIni + "Loudness=-16\r\n");
    Settings again;
    std::string list;
    ReadConfiguration(state.configuration, again, list);
    EXPECT_EQ(again.Loudness, -16.0);

    // The setup writes its keys and leaves this one.
    dialogs.setup = [](SetupEditor& setup) {
        setup.player = "mpv";
        return true;
    };
    RunSetup(state, dialogs);
    EXPECT_NE(written().find("Loudness=-16\r\n"), std::string::npos) << written();
    EXPECT_NE(written().find("Player=mpv\r\n"), std::string::npos) << written();

    SetEvenLoudness(state, false);
    EXPECT_EQ(state.settings.Loudness, std::nullopt);
    // Switching off removes the line instead of writing a value for off; a missing key already
    // means that.
    EXPECT_EQ(written().find("Loudness"), std::string::npos) << written();
    EXPECT_EQ(dialogs.asked.size(), 1u); // the setup only

    // Where the file cannot be written the user is told and the setting stays.
    folder.write("plain", "x");
    // A plain file stands where a folder would be needed, so neither place can be created.
    state.configuration = {folder.file("plain/program/"), folder.file("plain/user/")};
    SetEvenLoudness(state, true);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    // The message names the file in the second place, the user's, which is where the writing was
    // last to go.
    EXPECT_EQ(dialogs.asked[1].text, "Unable to write to " + folder.file("plain/user/KAVRO.INI"));
    // Unlike the setup, which keeps its changes for the run when the file can't be written, this
    // setting goes back to off.
    EXPECT_EQ(state.settings.Loudness, std::nullopt);
}

TEST(LoudnessSetting, ANumberOrNothing) {
    // The whole text must be one finite number, with blanks allowed around it. Anything behind the
    // number, as in "-16 LUFS", makes it count as not set, and so do inf and nan, although common
    // number parsers accept them.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"-16", -16.0},        {" -14.5 ", -14.5},     {"-23", -23.0},
        {"", std::nullopt},    {"loud", std::nullopt}, {"-16 LUFS", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt},
    };
    for (const auto& [text, lufs] : cases)
        EXPECT_EQ(LoudnessSetting(text), lufs) << text;
}

// Places the file cannot be written in, for root as for anyone: a folder below a plain file,
// and a folder standing where the file would be.
struct FailureCase {
    std::string name;
    // A function and not a value, because the table is built before any test has its folder; it
    // also prepares the obstacle there.
    std::function<ConfigurationPlaces(const TempFolder&)> places;
    std::string file; // below the test folder
};

class SetupFailureTest : public SetupTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SetupFailureTest, SaysWhichFileAndKeepsTheSettingsForThisRun) {
    const FailureCase& c = GetParam();
    // Replaces the places after the fixture has read its file, so reading succeeds and only the
    // writing fails.
    state.configuration = c.places(folder);
    dialogs.setup = [&](SetupEditor& setup) {
        setup.playFromHDPath = "/tmp/play";
        return true;
    };
    RunSetup(state, dialogs);
    // The first entry is the setup dialog itself, the second the error.
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].what, "errorBox");
    EXPECT_EQ(dialogs.asked[1].text, "Unable to write to " + folder.file(c.file));
    // The changes are taken over before the outcome of the writing matters, with the separator
    // added as usual.
    EXPECT_EQ(state.settings.PlayPath, "/tmp/play/");
    EXPECT_EQ(written(), StartIni); // the file beside the program was not the one to write
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupFailureTest,
    ::testing::Values(
        FailureCase{"FoldersBelowAPlainFile",
                    [](const TempFolder& folder) {
                        // With a file named plain, no folder can be made below it, so both places
                        // fail and the error names the second.
                        folder.write("plain", "x");
                        return ConfigurationPlaces{folder.file("plain/program/"),
                                                   folder.file("plain/config/kavro/")};
                    },
                    "plain/config/kavro/KAVRO.INI"},
        FailureCase{"AFolderInPlaceOfTheFile",
                    [](const TempFolder& folder) {
                        // The folder exists, but its KAVRO.INI is itself a folder, so the file
                        // can't be opened for writing. The program place, bare, is not created.
                        std::filesystem::create_directories(folder.path() / "other/KAVRO.INI");
                        return ConfigurationPlaces{folder.file("bare/"), folder.file("other/")};
                    },
                    "other/KAVRO.INI"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace kavro
