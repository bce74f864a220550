#include "import/import_tracks.h"
#include "scripted_dialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace kavro {
namespace {

using ::testing::ElementsAre;

// Blanks in an expected row show where a name came from. A field starts as one blank and a name
// read from the file name follows a joining blank, giving "  U2"; names from the folder, a forced
// value, a tag or an edit come without them. A field left unfilled is " ".
std::string Row(const std::string& file, const std::string& artist, const std::string& album,
                const std::string& track) {
    return file + "\t" + artist + "\t" + album + "\t" + track;
}

class ImportTracksTest : public ::testing::Test {
protected:
    TImportTracks dialog(const std::string& folder, std::vector<std::string> files) {
        // The callback captures the fixture, which must therefore outlive the dialog; the dialogs
        // are locals of the test bodies, so it does.
        return TImportTracks(memory, folder, files, [this](const std::vector<std::string>& asked) {
            // Logged before any file is read, so a cancelled call counts as a reading too.
            readings.push_back(asked);
            std::vector<PatternNames> found;
            for (const std::string& file : asked) {
                tagsRead.push_back(file);
                const auto known = tags.find(file);
                // A file without tags still takes its place in the answer, because names are
                // matched to files by position.
                found.push_back(known == tags.end() ? PatternNames{} : known->second);
                // The size is at least 1 here, so a cancelAfter of 0 matches nothing. With 2,
                // asking for b, c and d returns two entries, and the short answer tells the dialog
                // that d is unread.
                if (found.size() == cancelAfter)
                    break;
            }
            return found;
        });
    }

    ImportMemory memory;
    ScriptedDialogs dialogs;
    std::map<std::string, PatternNames> tags;
    std::vector<std::string> tagsRead;
    std::vector<std::vector<std::string>> readings; // the files of each call, in order
    std::size_t cancelAfter = 0;                    // files read before Cancel; 0 for none
};

TEST_F(ImportTracksTest, OpensWithTheFileNamesTranslatedByTheRememberedFormat) {
    TImportTracks d = dialog("", {"U2-Pop-Discotheque.mp3", "a.b.mp3", "NoExtension"});
    // Before the first activation a row holds no tabs, only the file name.
    EXPECT_THAT(d.rows(), ElementsAre("U2-Pop-Discotheque.mp3", "a.b.mp3", "NoExtension"));
    d.activate();
    EXPECT_EQ(d.Format, "Artist-Album-Track");
    EXPECT_EQ(d.PathFormat, "");
    EXPECT_THAT(d.rows(),
                ElementsAre(Row("U2-Pop-Discotheque.mp3", "  U2", "  Pop", "  Discotheque"),
                            Row("a.b.mp3", "  a.b", " ", " "),
                            Row("NoExtension", "  NoExtension", " ", " ")));
}

TEST_F(ImportTracksTest, PathNamesFillOnlyWhatTheFileNameLeftBlank) {
    // The path format reads the last folder, "U2-Pop", not "Rock".
    TImportTracks d = dialog("Rock\\U2-Pop\\", {"01-One.mp3", "Bono-Two-Three.mp3"});
    d.activate();
    d.Format = "Track";
    d.PathFormat = "Artist-Album";
    // A full translation starts each row afresh: the "  Bono" that activation had put in the
    // artist field gives way to "U2" from the folder.
    d.translateAll();
    d.Format = "Artist-Album-Track";
    d.translateSelected(); // nothing selected: nothing changes
    EXPECT_THAT(d.rows(), ElementsAre(Row("01-One.mp3", "U2", "Pop", "  01-One"),
                                      Row("Bono-Two-Three.mp3", "U2", "Pop", "  Bono-Two-Three")));
    // Row 0 keeps its result from the "Track" format, although Format has changed since.
    d.setSelected({1});
    d.translateSelected();
    EXPECT_THAT(d.rows(), ElementsAre(Row("01-One.mp3", "U2", "Pop", "  01-One"),
                                      Row("Bono-Two-Three.mp3", "  Bono", "  Two", "  Three")));
}

TEST_F(ImportTracksTest, AtTheImportRootNoPathNamesExist) {
    TImportTracks d = dialog("", {"One.mp3"});
    // Set after the dialog was built, yet effective: the formats are taken from memory on
    // activation.
    memory.FormatText = "Track";
    memory.PathFormatText = "Artist";
    d.activate();
    EXPECT_THAT(d.rows(), ElementsAre(Row("One.mp3", " ", " ", "  One")));
}

TEST_F(ImportTracksTest, ForcedNamesOverrideAndBlankForcedNamesGiveWayToPathNames) {
    TImportTracks d = dialog("Abba\\", {"X-Y-Z.mp3"});
    memory.PathFormatText = "Artist";
    d.activate();
    d.ForceAlbum = "Gold";
    // A blank forced artist still displaces the "X" of the file name, and the emptied field is
    // then filled with "Abba" from the folder.
    d.ForceArtist = "  ";
    d.translateAll();
    EXPECT_THAT(d.rows(), ElementsAre(Row("X-Y-Z.mp3", "Abba", "Gold", "  Z")));
}

TEST_F(ImportTracksTest, TypedFormatsAreAddedToTheListsAndRememberedForTheNextFolder) {
    TImportTracks first = dialog("", {"XKW-U2-Pop-Discotheque.mp3"});
    first.activate();
    first.Format = "-Artist-Album-Track";
    first.PathFormat = "album";
    first.translateAll();
    // Translating again with the same typed format must not list it twice.
    first.translateAll();
    EXPECT_EQ(first.FormatItems().back(), "-Artist-Album-Track");
    EXPECT_EQ(first.FormatItems().size(), 10u);
    EXPECT_EQ(first.PathFormatItems().size(), 4u); // "album" is "Album"

    TImportTracks next = dialog("", {"XKW-Abba-Gold-Waterloo.mp3"});
    next.activate();
    EXPECT_EQ(next.Format, "-Artist-Album-Track");
    // The list treats "album" as the "Album" it has, but the remembered text keeps the spelling as
    // typed.
    EXPECT_EQ(next.PathFormat, "album");
    EXPECT_THAT(next.rows(),
                ElementsAre(Row("XKW-Abba-Gold-Waterloo.mp3", "  Abba", "  Gold", "  Waterloo")));
    // The list still offers the typed format after the user picked another meanwhile.
    next.Format = "Track";
    next.translateAll();
    // Not activated: the lists are filled on construction already.
    TImportTracks third = dialog("", {"a.mp3"});
    EXPECT_EQ(third.FormatItems().size(), 10u);
    EXPECT_EQ(third.FormatItems().back(), "-Artist-Album-Track");
}

// Windows opened from the dialog give it the focus back; that must not translate afresh.
TEST_F(ImportTracksTest, HandWorkSurvivesLaterActivationsAndIsWhatAddAccepts) {
    TImportTracks d = dialog("", {"A-B-C.mp3", "D-E-F.mp3"});
    d.activate();
    // The two answers go to the search prompt and the replacement prompt, in that order.
    dialogs.names = {"B", "Bee"};
    d.replaceText(dialogs);
    d.activate();
    d.setCurrentRow(1);
    dialogs.edits = {ScriptedDialogs::Edit{"Dee", "", "Eff"}};
    d.editRow(dialogs);
    d.activate();
    EXPECT_THAT(d.rows(), ElementsAre(Row("A-B-C.mp3", "  A", "  Bee", "  C"),
                                      Row("D-E-F.mp3", "Dee", " ", "Eff")));
    // A confirmed edit selects its row. Making a row current does not, as the cancelled edit in
    // EditingNeedsACurrentRowAndAConfirmation shows.
    EXPECT_EQ(d.selected(), std::set<int>{1});

    dialogs.answers = {ResultYes};
    EXPECT_TRUE(d.add(dialogs));
    d.activate();
    EXPECT_EQ(d.Result, ImportAdd);
    EXPECT_THAT(d.rows(), ElementsAre(Row("A-B-C.mp3", "  A", "  Bee", "  C"),
                                      Row("D-E-F.mp3", "Dee", " ", "Eff")));
    EXPECT_THAT(dialogs.texts(),
                ElementsAre("Replace Chars|Enter Search Char :",
                            "Replace Chars|Enter Replace Char :", "D-E-F.mp3|  D|  E|  F",
                            "Not all Artist, Album & Track Names are filled. Are you sure ?"));
}

// The selection of row 0 is there to be ignored: the last case changes row 1. The file name field
// keeps its underscores throughout.
TEST_F(ImportTracksTest, ReplacingTouchesTheNamesOfEveryRowOnly) {
    TImportTracks d = dialog("", {"a_a-b_b.mp3", "c-d.mp3"});
    memory.FormatText = "Artist-Track";
    d.activate();
    d.setSelected({0});
    struct Case {
        // nullopt is a cancelled prompt, while "" is an empty text that was confirmed.
        std::optional<std::string> search, replacement;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> unchanged = {Row("a_a-b_b.mp3", "  a_a", " ", "  b_b"),
                                                Row("c-d.mp3", "  c", " ", "  d")};
    const Case cases[] = {
        {std::nullopt, "x", unchanged},
        {"_", std::nullopt, unchanged},
        {"", "x", unchanged},
        {"_", " ", {Row("a_a-b_b.mp3", "  a a", " ", "  b b"), Row("c-d.mp3", "  c", " ", "  d")}},
        // a replacement holding the search text replaces the first occurrence only
        {"a", "aa", {Row("a_a-b_b.mp3", "  aa a", " ", "  b b"), unchanged[1]}},
        // a name replaced away keeps its field
        {"  c", "", {Row("a_a-b_b.mp3", "  aa a", " ", "  b b"), Row("c-d.mp3", " ", " ", "  d")}},
    };
    // The cases build on each other, so their order matters: "a" to "aa" works on the "  a a" that
    // the case before it left.
    for (const Case& c : cases) {
        dialogs.names = {c.search};
        if (c.search)
            dialogs.names.push_back(c.replacement);
        d.replaceText(dialogs);
        EXPECT_EQ(d.rows(), c.rows) << c.search.value_or("(cancelled)");
    }
}

TEST_F(ImportTracksTest, EditingNeedsACurrentRowAndAConfirmation) {
    TImportTracks d = dialog("", {"A-B-C.mp3"});
    d.activate();
    d.editRow(dialogs); // no current row: no dialog
    d.setCurrentRow(0);
    dialogs.edits = {std::nullopt};
    d.editRow(dialogs);
    EXPECT_THAT(d.rows(), ElementsAre(Row("A-B-C.mp3", "  A", "  B", "  C")));
    EXPECT_TRUE(d.selected().empty());
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

TEST_F(ImportTracksTest, AddRefusesRowsWithoutATrackAndAsksAboutOtherBlankNames) {
    struct Case {
        std::string format;
        std::vector<DialogResult> answers;
        std::vector<std::string> asked;
        bool closes;
    };
    const std::string noTrack = "All tracks must have a track name !";
    const std::string blanks = "Not all Artist, Album & Track Names are filled. Are you sure ?";
    const Case cases[] = {
        {"Artist-Album-Track", {}, {}, true},
        {"Artist-Track", {}, {noTrack}, false}, // the second name has no "-"
        {"Track", {ResultNo}, {blanks}, false},
        {"Track", {ResultYes}, {blanks}, true},
    };
    for (const Case& c : cases) {
        TImportTracks d = dialog("", {"A-B-C.mp3", "NoDash.mp3"});
        // No format fills "NoDash" completely, so the case expected to close without a question
        // starts from "Artist-Track" and has both rows filled by editing.
        memory.FormatText = c.format == "Artist-Album-Track" ? "Artist-Track" : c.format;
        d.activate();
        if (c.format == "Artist-Album-Track") {
            dialogs.edits = {ScriptedDialogs::Edit{"X", "Y", "Z"}};
            d.setCurrentRow(1);
            d.editRow(dialogs);
            d.setCurrentRow(0);
            dialogs.edits = {ScriptedDialogs::Edit{"A", "B", "C"}};
            d.editRow(dialogs);
        }
        // Drops the editor calls, leaving only what add itself asks. In the "Artist-Track" case
        // albums are blank as well, yet only the missing track is reported: that check comes first
        // and ends the attempt.
        dialogs.asked.clear();
        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(d.add(dialogs), c.closes) << c.format;
        EXPECT_EQ(d.Result, c.closes ? ImportAdd : ImportStop) << c.format;
        std::vector<std::string> asked;
        for (const ScriptedDialogs::Asked& a : dialogs.asked)
            asked.push_back(a.text);
        EXPECT_EQ(asked, c.asked) << c.format;
    }
}

TEST_F(ImportTracksTest, SkipAndStopSetTheirResults) {
    TImportTracks d = dialog("", {"a.mp3"});
    EXPECT_EQ(d.Result, ImportStop); // closing the window otherwise stops the import
    d.skip();
    EXPECT_EQ(d.Result, ImportSkip);
    d.stop();
    EXPECT_EQ(d.Result, ImportStop);
}

TEST_F(ImportTracksTest, TagsFillBlankNamesOnlyWhenAskedFor) {
    // The tab would split the field in two, so it must reach the row as a blank.
    tags["Song.mp3"] = {"Tag\tArtist", "Tag Album", "Tag Title"};
    tags["Full-Name.mp3"] = {"Other", "Other", "Other"};
    TImportTracks d = dialog("", {"Song.mp3", "Full-Name.mp3"});
    memory.FormatText = "Track";
    d.activate();
    EXPECT_TRUE(tagsRead.empty());
    EXPECT_THAT(d.rows(), ElementsAre(Row("Song.mp3", " ", " ", "  Song"),
                                      Row("Full-Name.mp3", " ", " ", "  Full-Name")));
    d.setFillFromTags(true); // translates at once
    EXPECT_THAT(d.rows(), ElementsAre(Row("Song.mp3", "Tag Artist", "Tag Album", "  Song"),
                                      Row("Full-Name.mp3", "Other", "Other", "  Full-Name")));
    // Switching off translates at once as well, which takes the tag names out again.
    d.setFillFromTags(false);
    EXPECT_THAT(d.rows(), ElementsAre(Row("Song.mp3", " ", " ", "  Song"),
                                      Row("Full-Name.mp3", " ", " ", "  Full-Name")));
    d.setFillFromTags(true);
    d.ForceAlbum = "Forced";
    d.translateAll();
    EXPECT_THAT(d.rows(), ElementsAre(Row("Song.mp3", "Tag Artist", "Forced", "  Song"),
                                      Row("Full-Name.mp3", "Other", "Forced", "  Full-Name")));
    EXPECT_TRUE(memory.FillFromTags);
    // Tags fill field by field: "Full-Name" gives artist and track, and only the album comes from
    // the tag.
    memory.FormatText = "Artist-Track";
    TImportTracks next = dialog("", {"Full-Name.mp3"});
    tagsRead.clear();
    next.activate();
    EXPECT_THAT(next.rows(), ElementsAre(Row("Full-Name.mp3", "  Full", "Other", "  Name")));
}

// The tags of a translation are read in one go, of the files whose names are not all filled,
// each file once for the dialog; files left unread by a Cancel are asked for again later.
TEST_F(ImportTracksTest, TagsAreReadInOneGoOnceForEachFile) {
    tags["b.mp3"] = {"Tag Artist", "Tag Album", "Tag Title"};
    memory.FormatText = "Artist-Album-Track";
    memory.FillFromTags = true;
    TImportTracks d = dialog("", {"a-b-c.mp3", "b.mp3", "c.mp3", "d.mp3"});
    cancelAfter = 2;
    d.activate();
    ASSERT_EQ(readings.size(), 1u);
    // "a-b-c.mp3" is not asked for, since its name fills all three fields.
    EXPECT_THAT(readings[0], ElementsAre("b.mp3", "c.mp3", "d.mp3"));
    EXPECT_EQ(TImportTracks::RowFields(d.rows()[1])[2], "Tag Album");
    cancelAfter = 0;
    d.translateAll();
    d.translateAll();
    ASSERT_EQ(readings.size(), 2u);
    // "c.mp3" still has blank names but was answered with empty tags, which counts as read. The
    // second translateAll therefore asks for nothing.
    EXPECT_THAT(readings[1], ElementsAre("d.mp3"));
    EXPECT_EQ(TImportTracks::RowFields(d.rows()[1])[2], "Tag Album");
}

// A run of tabs counts as one separator, so an empty field would shift those after it to the left.
// JoinRow prevents that by writing "" as " " and a tab inside a field as a blank. Fields past the
// fourth are dropped, and missing ones come back empty.
TEST(ImportTracksRows, FieldsAtRunsOfTabsWithoutQuoting) {
    EXPECT_THAT(TImportTracks::RowFields("\"Live\" x.mp3\tA\t\tB\tC\tD"),
                ElementsAre("\"Live\" x.mp3", "A", "B", "C"));
    EXPECT_THAT(TImportTracks::RowFields("a.mp3"), ElementsAre("a.mp3", "", "", ""));
    EXPECT_EQ(TImportTracks::JoinRow({"a.mp3", "", "x\ty", " "}), "a.mp3\t \tx y\t ");
}

// The sample is the pair used in TypedFormatsAreAddedToTheListsAndRememberedForTheNextFolder: the
// leading "-" skips "XKW".
TEST(ImportTracksHelp, SevenLines) {
    EXPECT_THAT(TImportTracks::HelpLines(),
                ElementsAre("Char         Skip anything until after this char",
                            "Artist        Artist Name", "Album       Album Name",
                            "Track        Track Name", "", "Sample :   -Artist-Album-Track",
                            "(for XKW-U2-Pop-Discotheque.mp3)"));
}

} // namespace
} // namespace kavro
