/*
 * Runs the commands that save, open, clear and replace the catalogue against a program state whose
 * dialogs are scripted. A test queues button answers in dialogs.answers and file names in
 * dialogs.names, calls one command, then compares the recorded questions, the files in a temporary
 * folder and the state's changed flags. Two table-driven suites cover the save questions and the
 * "List" line that decides what the next start opens; the single tests cover the rest, down to
 * files handed over by a later start. What is queued must be in place before the command runs, in
 * the order the dialogs will ask.
 */
#include "commands/catalogue_commands.h"

#include "catalog/core/catalogue_file.h"
#include "catalog/settings/configuration_file.h"
#include "catalog/settings/startup.h"
#include "commands/catalogue_load.h"
#include "commands/given_files.h"
#include "state_fixture.h"
#include "temp_folder.h"

namespace kavro {
namespace {

using Rows = std::vector<std::string>;

// The catalogue's name goes straight in front of this text, so the two leading blanks part them.
// Questions are compared whole, which makes the blanks at either end count.
const std::string CatalogueQuestion = "  e smeneta!   Snimate?   ";
const std::string SelectionQuestion = "Snimate li izbor?    ";
// A file dialog is recorded with its title as its text, so these two titles tell a catalogue's
// save dialog from a selection's.
const std::string CatalogueDialog = "Select MP3 DataBase";
const std::string SelectionDialog = "Select CD List FileName";

class CatalogueCommandsTest : public StateTest {
protected:
    // KAVRO.INI goes to the test's folder: the program's own folder holds no such file.
    CatalogueCommandsTest() {
        // Both places are prefixes that end in a slash. Nothing is created here; a test that wants
        // a KAVRO.INI writes it below "program" or "user" itself.
        state.configuration = {folder.file("program") + "/", folder.file("user") + "/"};
    }
    // What KAVRO.INI, where the program would write it, says the next start opens.
    std::string nextStartsCatalogue() const {
        // Reads the file afresh into throwaway settings, so a check made through this sees what
        // reached the disk and not what the state remembers.
        Settings settings;
        std::string catalogue;
        ReadConfiguration(state.configuration, settings, catalogue);
        return catalogue;
    }

    // A catalogue file of tracks with these artists.
    std::string catalogueFile(const std::string& name, const std::vector<std::string>& artists) {
        // The file is made from a state of its own, which leaves the tested state's rows, flags
        // and recorded dialogs untouched.
        ScriptedDialogs quiet;
        AppState other(quiet);
        for (const std::string& artist : artists) {
            // The artist also gives the file name: "Zed" gets "Zed.MP3" on CD1, which the
            // catalogue's keys and the .m3c lines below call "CD1\tZED.MP3", in capitals.
            AddTrackTo(other, [&](TSong& song) {
                song.CDID.assign("CD1");
                song.Artist = HeapText(artist);
                song.FileName = PathText(artist + ".MP3");
                song.PlayTime.assign("03:00");
            });
        }
        const std::string file = folder.file(name);
        // An ASSERT_ cannot stand in a function that returns a value, so a failed write is
        // recorded and the name is returned all the same. A name with a folder in it needs that
        // folder to exist already.
        EXPECT_TRUE(WriteCatalogue(other, file));
        return file;
    }

    // Though declared last, it is built before the constructor's body runs, so the body can
    // already ask it for names.
    TempFolder folder;
};

// The questions of AskSaveChanges and what answering them does.
struct AskCase {
    // Printed with a failed check and not used as a test name, so blanks and commas are allowed
    // here.
    const char* label;
    bool catalogueChanged;
    std::string catalogueName; // "<NEW>", "ok" (writable) or "bad" (cannot be written)
    bool selectionChanged;
    int selectionRows;
    // Taken in the order the questions come. The notice of a failed write needs no entry: the
    // "bad" cases queue one answer for the question and none for the notice.
    std::deque<DialogResult> answers;
    std::deque<std::optional<std::string>> names; // "lst", "m3c" stand for files of the test
    bool goOn;
    // File dialogs appear here too, as "save lst" and "save m3c", and the notice of a failed write
    // as "messageBox".
    Rows asked; // "cat" for the catalogue question, "sel" for the selection question
    bool catalogueSaved;
    bool selectionSaved;
};

// The fixture is a test class already, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class AskSaveChangesTest : public CatalogueCommandsTest,
                           public ::testing::WithParamInterface<AskCase> {};

TEST_P(AskSaveChangesTest, Answers) {
    const AskCase& c = GetParam();
    // Three tracks are enough for the table, whose cases select at most two rows.
    addTracks(3);
    std::vector<int> rows;
    for (int i = 0; i < c.selectionRows; ++i)
        rows.push_back(i);
    selectRows(rows);
    // Set after the rows were added and selected, so the flags are those of the case whatever
    // these steps did to them.
    c.catalogueChanged ? state.markCatalogueChanged() : state.clearCatalogueChanged();
    c.selectionChanged ? state.markSelectionChanged() : state.clearSelectionChanged();
    // No test file exists under either name yet, so finding music.lst later proves a save. The
    // folder "missing" is not created, which is what makes the "bad" name fail.
    state.CatalogueFileName = c.catalogueName == "<NEW>" ? c.catalogueName
                              : c.catalogueName == "ok"  ? folder.file("music.lst")
                                                         : folder.file("missing/music.lst");
    // Built before the call, because a save under another name changes CatalogueFileName. For a
    // new catalogue it reads "<NEW>  e smeneta!   Snimate?   ".
    const std::string question = state.CatalogueFileName + CatalogueQuestion;
    dialogs.answers = c.answers;
    // "lst" becomes saved.lst in the test's folder, apart from music.lst; an empty optional is
    // passed on as it is and stands for a cancelled dialog.
    for (const auto& name : c.names)
        dialogs.names.push_back(name ? std::optional(folder.file("saved." + *name)) : name);

    EXPECT_EQ(AskSaveChanges(state), c.goOn) << c.label;

    // Texts are looked at before kinds: the selection question and the notice of a failed write
    // are both recorded as "messageBox", and only the text tells them apart.
    Rows asked;
    for (const ScriptedDialogs::Asked& a : dialogs.asked) {
        if (a.text == question)
            asked.push_back("cat");
        else if (a.text == SelectionQuestion)
            asked.push_back("sel");
        else if (a.what == "save")
            asked.push_back(a.text == CatalogueDialog ? "save lst" : "save m3c");
        else
            asked.push_back(a.what); // a notice of a failed write
    }
    EXPECT_EQ(asked, c.asked) << c.label;
    // A save under the catalogue's own name leaves music.lst, one through the dialog saved.lst;
    // either counts.
    const bool catalogueSaved = std::filesystem::exists(folder.path() / "music.lst") ||
                                std::filesystem::exists(folder.path() / "saved.lst");
    EXPECT_EQ(catalogueSaved, c.catalogueSaved) << c.label;
    EXPECT_EQ(std::filesystem::exists(folder.path() / "saved.m3c"), c.selectionSaved) << c.label;
    // Only a save lowers a flag. In "both, No and No" the program may go on, yet both flags are
    // still up afterwards.
    EXPECT_EQ(state.catalogueChanged(), c.catalogueChanged && !c.catalogueSaved) << c.label;
    EXPECT_EQ(state.selectionChanged(), c.selectionChanged && !c.selectionSaved) << c.label;
}

// The catalogue is settled before the selection, and a Cancel there, or a cancelled dialog after a
// failed write, ends the questions with the selection not asked about. A changed selection without
// rows raises no question. In "both, Yes and Yes" the catalogue has its file, so the one queued
// name goes to the selection.
INSTANTIATE_TEST_SUITE_P(
    Matrix, AskSaveChangesTest,
    ::testing::Values(
        AskCase{"nothing changed", false, "ok", false, 2, {}, {}, true, {}, false, false},
        AskCase{"catalogue, Cancel",
                true,
                "ok",
                false,
                0,
                {ResultCancel},
                {},
                false,
                {"cat"},
                false,
                false},
        AskCase{"catalogue, No", true, "ok", false, 0, {ResultNo}, {}, true, {"cat"}, false, false},
        AskCase{
            "catalogue, Yes", true, "ok", false, 0, {ResultYes}, {}, true, {"cat"}, true, false},
        AskCase{"new catalogue, Yes, named",
                true,
                "<NEW>",
                false,
                0,
                {ResultYes},
                {"lst"},
                true,
                {"cat", "save lst"},
                true,
                false},
        AskCase{"new catalogue, Yes, dialog cancelled",
                true,
                "<NEW>",
                false,
                0,
                {ResultYes},
                {std::nullopt},
                false,
                {"cat", "save lst"},
                false,
                false},
        AskCase{"catalogue, Yes, write failed, saving elsewhere cancelled",
                true,
                "bad",
                true,
                2,
                {ResultYes},
                {std::nullopt},
                false,
                {"cat", "messageBox", "save lst"},
                false,
                false},
        AskCase{"catalogue, Yes, write failed, saved elsewhere",
                true,
                "bad",
                false,
                0,
                {ResultYes},
                {"lst"},
                true,
                {"cat", "messageBox", "save lst"},
                true,
                false},
        AskCase{"both, Cancel first",
                true,
                "ok",
                true,
                2,
                {ResultCancel},
                {},
                false,
                {"cat"},
                false,
                false},
        AskCase{"both, No and Cancel",
                true,
                "ok",
                true,
                2,
                {ResultNo, ResultCancel},
                {},
                false,
                {"cat", "sel"},
                false,
                false},
        AskCase{"both, No and No",
                true,
                "ok",
                true,
                2,
                {ResultNo, ResultNo},
                {},
                true,
                {"cat", "sel"},
                false,
                false},
        AskCase{"both, Yes and Yes",
                true,
                "ok",
                true,
                2,
                {ResultYes, ResultYes},
                {"m3c"},
                true,
                {"cat", "sel", "save m3c"},
                true,
                true},
        AskCase{"empty selection", false, "ok", true, 0, {}, {}, true, {}, false, false},
        AskCase{"selection, Yes, dialog cancelled",
                false,
                "ok",
                true,
                1,
                {ResultYes},
                {std::nullopt},
                false,
                {"sel", "save m3c"},
                false,
                false}));

TEST_F(CatalogueCommandsTest, QuestionsUseTheirBoxes) {
    addTracks(1);
    selectRows({0});
    state.markCatalogueChanged();
    state.markSelectionChanged();
    state.CatalogueFileName = "MUSIC.LST";
    // Two answers of No mean nothing is written, so the bare name MUSIC.LST leaves no file in the
    // folder the tests run in.
    dialogs.answers = {ResultNo, ResultNo};
    AskSaveChanges(state);
    // Stops the test here if a question is missing, since the lines below index both entries.
    ASSERT_EQ(dialogs.asked.size(), 2u);
    const DialogButtons yesNoCancel = ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No) |
                                      ButtonBit(DialogButton::Cancel);
    EXPECT_EQ(dialogs.asked[0].what, "messageDialog");
    EXPECT_EQ(dialogs.asked[0].text, "MUSIC.LST  e smeneta!   Snimate?   ");
    // The kind is kept as a plain int because the two boxes have enums of their own: DialogKind
    // here, MessageKind for the selection question.
    EXPECT_EQ(dialogs.asked[0].kind, int(DialogKind::Confirmation));
    EXPECT_EQ(dialogs.asked[0].buttons, yesNoCancel);
    EXPECT_EQ(dialogs.asked[0].focus, int(DialogButton::Yes));
    EXPECT_EQ(dialogs.asked[1].what, "messageBox");
    EXPECT_EQ(dialogs.asked[1].kind, int(MessageKind::Confirm));
    EXPECT_EQ(dialogs.asked[1].buttons, yesNoCancel);
}

TEST_F(CatalogueCommandsTest, SavingANewCatalogueNamesItFirst) {
    addTracks(1);
    state.CatalogueFileName = NewCatalogueName;
    const std::string name = folder.file("new.lst");
    dialogs.names = {name};
    EXPECT_TRUE(SaveCatalogue(state));
    EXPECT_EQ(state.CatalogueFileName, name);
    EXPECT_NE(state.title().find(" - "), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(name));
    // at() throws when no file dialog was opened, which fails the test instead of reading past the
    // end.
    const FileDialogRequest& request = dialogs.fileRequests.at(0);
    EXPECT_EQ(request.title, "Select MP3 DataBase");
    EXPECT_EQ(request.filter, "MP3 DataBases (*.lst)");
    EXPECT_EQ(request.defaultExtension, "lst");
    EXPECT_FALSE(request.askOverwrite);
}

TEST_F(CatalogueCommandsTest, SavingANewCatalogueCancelledWritesNothing) {
    state.CatalogueFileName = NewCatalogueName;
    state.markCatalogueChanged();
    dialogs.names = {std::nullopt};
    EXPECT_FALSE(SaveCatalogue(state));
    EXPECT_EQ(state.CatalogueFileName, NewCatalogueName);
    EXPECT_TRUE(state.catalogueChanged());
    // An empty folder shows that no KAVRO.INI and no temporary file was left behind either, not
    // just that the catalogue is absent.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The save dialog offers the file's own name for a new place, which the catalogue then keeps.
TEST_F(CatalogueCommandsTest, ACatalogueThatCannotBeWrittenIsSavedWhereTheUserSays) {
    addTracks(1);
    // A path below a plain file cannot be created by any user, so the write fails even where the
    // tests run with full rights, which a write-protected folder would not ensure.
    folder.write("plain", "a file, not a folder");
    state.CatalogueFileName = folder.file("plain/music.lst");
    state.markCatalogueChanged();
    const std::string elsewhere = folder.file("music.lst");
    dialogs.names = {elsewhere};
    EXPECT_TRUE(SaveCatalogue(state));
    ASSERT_EQ(dialogs.asked.size(), 2u);
    // rfind with position 0 matches at the very start only, so this checks the beginning of the
    // notice and leaves the reason after the colon open.
    EXPECT_EQ(dialogs.asked[0].text.rfind(
                  "Could not write the catalogue " + folder.file("plain/music.lst") + ": ", 0),
              0u);
    EXPECT_EQ(dialogs.fileRequests.at(0).initialName, "music.lst");
    EXPECT_EQ(state.CatalogueFileName, elsewhere);
    EXPECT_TRUE(std::filesystem::exists(elsewhere));
    EXPECT_FALSE(state.catalogueChanged());
}

TEST_F(CatalogueCommandsTest, SavingANamedCatalogueAsksNothing) {
    state.CatalogueFileName = folder.file("music.lst");
    state.markCatalogueChanged();
    EXPECT_TRUE(SaveCatalogue(state));
    // The record holds file dialogs as well as questions, so this rules out both.
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_FALSE(state.catalogueChanged());
}

// A catalogue's name is a native path, used as given: a file of another letter case, or one
// that backslashes read as separators would name, is another file, never read or replaced.
TEST_F(CatalogueCommandsTest, ACatalogueIsReadAndReplacedUnderTheNameGivenOnly) {
    const std::string file = catalogueFile("music.lst", {"Abba"});
    // These two writes make the folder "b" with "s" in it and a single folder named "b\s". With
    // both there, reading the backslash as a separator would find m.lst of "Other" and show up as
    // a wrong row.
    folder.write("b/s/other.lst", "");
    folder.write("b\\s/other.lst", "");
    const std::string slashed = catalogueFile("b/s/m.lst", {"Other"});
    for (const std::string name : {"MUSIC.LST", "b\\s/m.lst"}) {
        // Emptied in each round, so that rows seen after the load could only have come from a
        // file.
        ClearCatalogue(state);
        state.CatalogueFileName = folder.file(name);
        LoadCatalogue(state);
        EXPECT_EQ(catalogue(), Rows{}) << name;
        addTrack();
        EXPECT_TRUE(SaveCatalogue(state)) << name;
        EXPECT_TRUE(std::filesystem::exists(folder.file(name))) << name;
    }
    state.CatalogueFileName = slashed;
    LoadCatalogue(state);
    EXPECT_EQ(catalogue(), (Rows{"Other"}));
    ClearCatalogue(state);
    state.CatalogueFileName = file;
    LoadCatalogue(state);
    // Still one row: the save under MUSIC.LST in the loop did not touch music.lst.
    ASSERT_EQ(catalogue(), (Rows{"Abba"}));
    addTrack();
    EXPECT_TRUE(SaveCatalogue(state));
    LoadCatalogue(state);
    // The second load replaces the rows instead of adding to them, and puts them in order: "A1"
    // comes before "Abba" because a digit sorts before a letter.
    EXPECT_EQ(catalogue(), (Rows{"A1", "Abba"}));
}

// Saving under a new name and opening with F5 make the catalogue the one the next start opens,
// in the KAVRO.INI in use with its other lines kept; saving a catalogue that has its file
// already, a cancelled dialog and a file that cannot be read leave "List" as it was.
struct NextStartCase {
    // Used as the test's name by the generator below, so it must consist of letters and digits,
    // unlike the labels of AskCase.
    const char* label;
    std::string catalogueName; // "<NEW>", or below the test's folder
    // Holds SaveCatalogue too, whose bool result is dropped; the table judges a command by "List"
    // alone.
    std::function<void(AppState&)> command;
    std::deque<std::optional<std::string>> names; // below the test's folder
    std::string list; // "List" afterwards, below the test's folder; "" for none
};

class NextStartTest : public CatalogueCommandsTest,
                      public ::testing::WithParamInterface<NextStartCase> {};

TEST_P(NextStartTest, ListNamesTheCatalogueOfTheUsersChoice) {
    const NextStartCase& c = GetParam();
    catalogueFile("other.lst", {"Abba"});
    // A KAVRO.INI beside the program is the one in use, so the command has to change this file and
    // not start one in the user's folder.
    const std::string settings =
        folder.write("program/KAVRO.INI", "[KAVRO]\r\nCD=/media/cd/\r\nList=old.lst\r\n");
    addTracks(1);
    state.CatalogueFileName =
        c.catalogueName == NewCatalogueName ? c.catalogueName : folder.file(c.catalogueName);
    for (const auto& name : c.names)
        dialogs.names.push_back(name ? std::optional(folder.file(*name)) : std::nullopt);
    c.command(state);
    // "List" comes back as it stands in the file: the untouched entry is the bare old.lst, while a
    // new choice is stored with its full path.
    EXPECT_EQ(nextStartsCatalogue(), c.list.empty() ? "old.lst" : folder.file(c.list));
    EXPECT_NE(TempFolder::read(settings).find("CD=/media/cd/\r\n"), std::string::npos);
    // The warning that the next start cannot open the catalogue belongs to a settings file that
    // cannot be written, which is not the case here.
    for (const std::string& text : dialogs.texts())
        EXPECT_EQ(text.find("The next start"), std::string::npos) << text;
}

// "SavedWhereItWas" writes music.lst and still leaves old.lst in "List", since saving a file that
// has its name is no new choice. "OpenedFileUnreadable" names none.lst, which is not created.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextStartTest,
    ::testing::Values(
        NextStartCase{"SavedUnderANewName", "<NEW>", SaveCatalogue, {"mine.lst"}, "mine.lst"},
        NextStartCase{"SavedElsewhereAfterAFailure",
                      "missing/folder/a.lst",
                      SaveCatalogue,
                      {"mine.lst"},
                      "mine.lst"},
        NextStartCase{"SavedWhereItWas", "music.lst", SaveCatalogue, {}, ""},
        NextStartCase{"SaveCancelled", "<NEW>", SaveCatalogue, {std::nullopt}, ""},
        NextStartCase{"Opened", "music.lst", OpenCatalogue, {"other.lst"}, "other.lst"},
        NextStartCase{"OpenCancelled", "music.lst", OpenCatalogue, {std::nullopt}, ""},
        NextStartCase{"OpenedFileUnreadable", "music.lst", OpenCatalogue, {"none.lst"}, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Where KAVRO.INI cannot be written the catalogue is still saved and the user is told that the
// next start will not open it.
TEST_F(CatalogueCommandsTest, ASettingsFileThatCannotBeWrittenIsTold) {
    // With no KAVRO.INI beside the program the user's place is used, and a plain file named "user"
    // keeps the folder from being made.
    folder.write("user", "a file where the settings folder would be");
    state.CatalogueFileName = NewCatalogueName;
    dialogs.names = {folder.file("mine.lst")};
    // The result speaks for the catalogue alone: failing to write the settings does not turn the
    // save into a failure.
    EXPECT_TRUE(SaveCatalogue(state));
    EXPECT_TRUE(std::filesystem::exists(folder.file("mine.lst")));
    EXPECT_EQ(dialogs.texts(),
              (Rows{CatalogueDialog, "The next start cannot open " + folder.file("mine.lst") +
                                         " by itself: " + folder.file("user/KAVRO.INI") +
                                         " cannot be written."}));
}

TEST_F(CatalogueCommandsTest, OpenLoadsTheCatalogueWithAnEmptySelection) {
    // Given out of order on purpose, so the check on the rows also shows that loading sorts them.
    const std::string file = catalogueFile("other.lst", {"Zed", "Abba"});
    addTracks(2);
    selectRows({0, 1});
    dialogs.names = {file};
    OpenCatalogue(state);
    EXPECT_EQ(state.CatalogueFileName, file);
    EXPECT_EQ(catalogue(), (Rows{"Abba", "Zed"}));
    EXPECT_EQ(state.all.currentRow(), 0);
    EXPECT_EQ(state.sel.count(), 0);
    EXPECT_EQ(state.selTotal().text, "VKUP. 0 PESNI,,  0.0MB, Vreme     : 00:00");
    EXPECT_NE(state.catalogue.keys().find("CD1\tZED.MP3"), nullptr);
    EXPECT_EQ(dialogs.fileRequests.at(0).title, "Select MP3 DataBase");
    EXPECT_EQ(dialogs.fileRequests.at(0).filter, "MP3 DataBases (*.lst)");
}

TEST_F(CatalogueCommandsTest, OpenCancelledChangesNothing) {
    addTracks(2);
    selectRows({1});
    state.CatalogueFileName = "MUSIC.LST";
    dialogs.names = {std::nullopt};
    OpenCatalogue(state);
    EXPECT_EQ(state.CatalogueFileName, "MUSIC.LST");
    EXPECT_EQ(selection(), (Rows{"1 A1"}));
    EXPECT_EQ(state.all.count(), 2);
}

TEST_F(CatalogueCommandsTest, OpenStopsWhenTheSaveQuestionIsCancelled) {
    addTracks(1);
    state.markCatalogueChanged();
    dialogs.answers = {ResultCancel};
    OpenCatalogue(state);
    // One entry means the file dialog was not reached.
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(state.all.count(), 1);
}

TEST_F(CatalogueCommandsTest, OpenOfAnUnreadableFileKeepsTheCatalogueAndFreesItsTracks) {
    addTracks(2);
    selectRows({0, 1});
    const std::string missing = folder.file("missing.lst");
    dialogs.names = {missing};
    OpenCatalogue(state);
    // The name moves to the file that could not be read while the old rows stay, so name and rows
    // no longer belong together after this.
    EXPECT_EQ(state.CatalogueFileName, missing);
    EXPECT_EQ(catalogue(), (Rows{"A0", "A1"}));
    EXPECT_EQ(state.sel.count(), 0);
    // They left the selection with their rows, so they can be selected again.
    EXPECT_EQ(state.all.song(0)->Number, 0);
    // Number is a track's place in the selection, counted from 1; 0 means it is not selected. A
    // number left behind would make the track look selected although the selection is empty.
    EXPECT_EQ(state.all.song(1)->Number, 0);
}

TEST_F(CatalogueCommandsTest, NewWithAnUnsavedSelectionAsksBothSelectionQuestions) {
    addTracks(2);
    selectRows({0, 1});
    state.markSelectionChanged();
    state.CatalogueFileName = "MUSIC.LST";
    // The No declines saving the selection, and the Yes agrees to the second question, whether to
    // delete it.
    dialogs.answers = {ResultNo, ResultYes};
    NewCatalogue(state);
    EXPECT_EQ(dialogs.texts(), (Rows{SelectionQuestion, "Izborot ne e snimen.Go brisete?"}));
    EXPECT_EQ(state.all.count(), 0);
    EXPECT_EQ(state.catalogue.keys().size(), 0u);
    EXPECT_EQ(state.sel.count(), 0);
    EXPECT_EQ(state.CatalogueFileName, NewCatalogueName);
    EXPECT_EQ(state.title().substr(state.title().size() - 5), "<NEW>");
    // The flag stays up over an emptied selection; AskSaveChanges asks nothing about a selection
    // without rows, as the "empty selection" case shows.
    EXPECT_TRUE(state.selectionChanged());
}

TEST_F(CatalogueCommandsTest, NewLeavesTheCatalogueFlagAndTotalsLine) {
    addTracks(1);
    state.markCatalogueChanged();
    state.setAllTotal("old totals");
    // The No lets the command go on without a save, so the flag has no reason to drop; the totals
    // text is a marker that would vanish if the line were worked out again.
    dialogs.answers = {ResultNo};
    NewCatalogue(state);
    EXPECT_EQ(state.all.count(), 0);
    EXPECT_TRUE(state.catalogueChanged());
    EXPECT_EQ(state.allTotal(), "old totals");
}

TEST_F(CatalogueCommandsTest, NewStopsWhenTheSaveQuestionIsCancelled) {
    addTracks(1);
    selectRows({0});
    state.markSelectionChanged();
    state.CatalogueFileName = "MUSIC.LST";
    dialogs.answers = {ResultCancel};
    NewCatalogue(state);
    EXPECT_EQ(state.all.count(), 1);
    EXPECT_EQ(selection(), (Rows{"1 A0"}));
    EXPECT_EQ(state.CatalogueFileName, "MUSIC.LST");
}

// Files handed to the running window by a later start take the place of the file dialogs: the
// catalogue as "Open" loads it, then the selection as the selection's "Open" reads it, each
// after its questions about unsaved changes.
TEST_F(CatalogueCommandsTest, AGivenCatalogueIsOpenedAfterTheSaveQuestions) {
    const std::string file = catalogueFile("given.lst", {"Zed", "Abba"});
    addTracks(2);
    selectRows({0});
    state.markCatalogueChanged();
    dialogs.answers = {ResultNo};
    // The values are the catalogue's path, whether that file was found, and the selection's path;
    // an empty path means none was given.
    OpenGivenFiles(state, {file, true, ""});
    // This test gives the catalogue no name, so the question appears without one in front.
    EXPECT_EQ(dialogs.texts(), Rows{CatalogueQuestion});
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(state.CatalogueFileName, file);
    EXPECT_EQ(catalogue(), (Rows{"Abba", "Zed"}));
    EXPECT_EQ(state.sel.count(), 0);
}

TEST_F(CatalogueCommandsTest, GivenFilesWaitForTheUnsavedCatalogueWhenCancelled) {
    const std::string file = catalogueFile("given.lst", {"Zed"});
    const std::string chosen = folder.write("given.m3c", "CD1\tZED.MP3\r\n");
    addTracks(1);
    state.CatalogueFileName = "MUSIC.LST";
    state.markCatalogueChanged();
    dialogs.answers = {ResultCancel};
    OpenGivenFiles(state, {file, true, chosen});
    EXPECT_EQ(state.CatalogueFileName, "MUSIC.LST");
    EXPECT_EQ(catalogue(), Rows{"A0"});
    EXPECT_EQ(dialogs.asked.size(), 1u) << "the selection waits with it";
}

TEST_F(CatalogueCommandsTest, AGivenCatalogueAndSelectionOpenOneAfterTheOther) {
    const std::string file = catalogueFile("given.lst", {"Zed", "Abba"});
    const std::string chosen = folder.write("given.m3c", "CD1\tZED.MP3\r\n");
    // The order matters: the selection file names its track by key, and the state has no tracks
    // until given.lst is loaded.
    OpenGivenFiles(state, {file, true, chosen});
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(catalogue(), (Rows{"Abba", "Zed"}));
    EXPECT_EQ(selection(), Rows{"1 Zed"});
}

TEST_F(CatalogueCommandsTest, AGivenCatalogueThatIsNowhereIsToldOfAndStartsEmpty) {
    addTracks(1);
    const std::string missing = folder.file("new.lst");
    dialogs.answers = {ResultOK};
    OpenGivenFiles(state, {missing, false, ""});
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find(missing + " was not found"), std::string::npos);
    EXPECT_EQ(state.CatalogueFileName, missing);
    // Unlike a file picked in the dialog that cannot be read, a given catalogue that was not found
    // drops the old rows, and the name is kept for a later save.
    EXPECT_EQ(state.all.count(), 0);
}

TEST_F(CatalogueCommandsTest, AGivenSelectionGoesIntoTheSelectionAfterItsQuestion) {
    // Loaded from text, so there are tracks for the selection file to refer to without any command
    // having run.
    LoadCatalogueText(state, TempFolder::read(catalogueFile("music.lst", {"Zed", "Abba"})));
    OpenGivenFiles(state, {"", false, folder.write("given.m3c", "CD1\tZED.MP3\r\n")});
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(selection(), Rows{"1 Zed"});
    EXPECT_EQ(catalogue(), (Rows{"Abba", "Zed"}));

    // Raised by hand, because filling the selection from a file is not what is tested here; the
    // flag is what brings up the question.
    state.markSelectionChanged();
    dialogs.answers = {ResultNo};
    OpenGivenFiles(state, {"", false, folder.write("other.m3c", "CD1\tABBA.MP3\r\n")});
    // This question is not the one AskSaveChanges puts, and No has another effect: there it lets
    // the command go on, here the given file is not read.
    EXPECT_EQ(dialogs.texts(), Rows{"Izborot ne e snimen.Da go snimam"});
    EXPECT_EQ(selection(), Rows{"1 Zed"}) << "No keeps the unsaved selection";

    // Lowered so that no question comes first and the command gets as far as the missing file.
    state.clearSelectionChanged();
    dialogs.answers = {ResultOK};
    OpenGivenFiles(state, {"", false, folder.file("missing.m3c")});
    // The record keeps growing over the three calls, so the last entry is the one that belongs to
    // this call.
    EXPECT_EQ(dialogs.texts().back(),
              "Error loading list from " + folder.file("missing.m3c") + " !");
}

} // namespace
} // namespace kavro
