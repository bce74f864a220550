/*
 * Runs whole imports over folders made on disk and checks the tracks, messages and dialogs that
 * result. Scripts take the user's part: one fills in the source dialog from the fixture's members,
 * the other records the files each folder offers and gives the next queued answer, or Add when
 * none is queued. A fake decoder behind the player reports one fixed length, so play times are
 * known beforehand. Catalogue, answers and records last from one run to the next within a test, so
 * a test that imports twice clears what it compares and often changes the CD ID.
 */
#include "import/import_scan.h"

#include "catalog/core/catalogue_file.h"
#include "catalog/core/ordering.h"
#include "commands/catalogue_tracks.h"
#include "fake_decoder.h"
#include "import/import_info.h"
#include "import/import_tracks.h"
#include "player/mpeg_player.h"
#include "state_fixture.h"
#include "temp_folder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

namespace kavro {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An import root made by the test, a configured source path for it, the fake decoder behind the
// player, and scripted import dialogs that record what each folder offered.
class ImportTest : public StateTest {
protected:
    ImportTest() {
        root = folder.path().string() + "/";
        // The paths are numbered from 1, so with a count of 1 this is the only entry.
        state.settings.SourcePaths[1] = root;
        state.settings.SourcePathCount = 1;
        // The folder has to be set before LoadDLL, which loads the decoder from it.
        player.SetPathToDLL(test::FakeDecoderFolder());
        player.LoadDLL();
        // The length is in milliseconds; tracks show it as 01:01 and 61 seconds, without the half
        // second.
        fake.SetLength(61500);
        // The script reads the members when the dialog opens, not now, so a test may set cdid,
        // source and subDirs at any time before run().
        dialogs.importInfoScript = [this](TImportInfo& info) {
            sourceItems = info.SourceItems;
            info.CDNum = cdid;
            info.Source = source.value_or(info.Source);
            info.SubDirs = subDirs;
            if (info.start(dialogs))
                return;
            // Reached when start refuses, as it does for a blank CD ID or after a No to adding to
            // a known one; the import then ends without offering a folder.
            info.cancel();
        };
        dialogs.importTracksScript = [this](TImportTracks& d) {
            d.activate();
            // One text for each folder: the caption, a colon and the first field of every row,
            // such as "Import from X\: d.Mp3".
            offered.push_back(d.Caption + ":");
            for (const std::string& row : d.rows())
                offered.back() += " " + TImportTracks::RowFields(row)[0];
            // Noted while the dialog is open, because the setting is empty again once the import
            // is over.
            importRoots.push_back(state.settings.importRoot);
            const int answer = folderAnswers.empty() ? ImportAdd : folderAnswers.front();
            if (!folderAnswers.empty())
                folderAnswers.pop_front();
            if (answer == ImportSkip)
                d.skip();
            else if (answer == ImportStop)
                d.stop();
            else
                add(d);
        };
        // This format names only the track, so the artist stays blank and add() must be ready for
        // the question about it.
        memory.FormatText = "Track";
    }
    // Runs before the members are destroyed, so the player lets go of the library while the fake
    // decoder still exists.
    ~ImportTest() override { player.UnloadDLL(); }

    void run() { ImportNewTracks(state, dialogs, player, memory); }

    // "Add", answering Yes to the question about blank names.
    void add(TImportTracks& d) {
        // Put in front of the answers a test has queued, so that those stay for later questions.
        dialogs.answers.push_front(ResultYes);
        const std::size_t before = dialogs.answers.size();
        ASSERT_TRUE(d.add(dialogs));
        // The size was taken with the Yes already in the queue, so an equal size means that
        // nothing was asked. The Yes is then taken off again, or it would answer the next
        // question, whatever that is.
        if (dialogs.answers.size() == before)
            dialogs.answers.pop_front();
    }

    std::vector<std::string> fileNames() const {
        std::vector<std::string> names;
        for (const TSong* song : state.all.songs())
            names.push_back(song->FileName.str());
        return names;
    }
    // Gives the message boxes in the order shown, without the question about blank names that
    // add() answers itself. Questions asked through messageDialog are not among them.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const ScriptedDialogs::Asked& a : dialogs.asked)
            if (a.what == "messageBox" && a.text.rfind("Not all Artist", 0) != 0)
                texts.push_back(a.text);
        return texts;
    }

    // The tree of the scan's edge cases.
    void makeTree() {
        // The case of the names matters: a.mp3 is offered before B.MP3, while plain byte order
        // would put the capital first.
        folder.write("a.mp3", "1");
        folder.write("B.MP3", "22");
        folder.write("c.wav", "333");
        folder.write("X/d.Mp3", "4444");
        folder.write(".hidden/h.mp3", "5");
        folder.write("Other/notes.txt", "6");
        folder.write("Other/Deep/e-f.mp3", "7");
        std::filesystem::create_directories(folder.path() / "Empty");
        // Loop leads back to the root and Y to X. Neither shows up among the offered folders, so a
        // scan that followed links would fail the tests that use this tree.
        std::filesystem::create_directory_symlink(folder.path(), folder.path() / "Loop");
        std::filesystem::create_directory_symlink(folder.path() / "X", folder.path() / "Y");
    }

    TempFolder folder;
    std::string root;
    test::FakeDecoder fake{test::FakeDecoderFolder() + "/libmpegdll.so"};
    TMPEGPlayer player;
    ImportMemory memory;

    std::string cdid = "CD9";
    // When unset, the source that the dialog proposes stays; a blank text is a value of its own
    // and replaces it.
    std::optional<std::string> source;
    bool subDirs = true;
    std::deque<int> folderAnswers;
    std::vector<std::string> sourceItems;
    std::vector<std::string> offered;
    std::vector<std::string> importRoots;
};

TEST_F(ImportTest, FoldersOfferTheirMp3FilesInNameOrderBeforeTheirSubFolders) {
    makeTree();
    run();
    EXPECT_THAT(sourceItems, ElementsAre(root));
    // Folders are named below the root and with backslashes, so the root's own caption ends after
    // "from". Other holds no MP3 file and is not offered itself, yet the scan still goes down into
    // its folder Deep.
    EXPECT_THAT(offered,
                ElementsAre("Import from : a.mp3 B.MP3", "Import from Other\\Deep\\: e-f.mp3",
                            "Import from X\\: d.Mp3"));
    EXPECT_THAT(fileNames(), ElementsAre("a.mp3", "B.MP3", "Other\\Deep\\e-f.mp3", "X\\d.Mp3"));
    EXPECT_THAT(importRoots, ElementsAre(root, root, root));
    EXPECT_EQ(state.settings.importRoot, "");
    EXPECT_THAT(messages(), ElementsAre("Import Done."));
    EXPECT_TRUE(state.catalogueChanged());
}

TEST_F(ImportTest, WithoutSubFoldersOnlyTheRootIsOffered) {
    makeTree();
    subDirs = false;
    run();
    EXPECT_THAT(offered, ElementsAre("Import from : a.mp3 B.MP3"));
}

TEST_F(ImportTest, SkipGoesOnToTheNextFolderAndStopEndsTheScan) {
    makeTree();
    // The answers follow the order of the scan: the root is skipped, Other\Deep is added and X
    // stops the import, which leaves one track.
    folderAnswers = {ImportSkip, ImportAdd, ImportStop};
    run();
    EXPECT_EQ(offered.size(), 3u);
    EXPECT_THAT(fileNames(), ElementsAre("Other\\Deep\\e-f.mp3"));
    EXPECT_THAT(messages(), ElementsAre("Import Aborted!"));

    offered.clear();
    folderAnswers = {ImportStop};
    dialogs.asked.clear();
    // The first run stored a track under CD9; using that ID again would bring up the question
    // whether to add to it.
    cdid = "CD10";
    run();
    EXPECT_EQ(offered.size(), 1u);
    EXPECT_THAT(messages(), ElementsAre("Import Aborted!"));
}

TEST_F(ImportTest, TracksCarryTheCdIdTheNamesTheSizeAndThePlayTime) {
    folder.write("Abba-Waterloo.mp3", "12345");
    memory.FormatText = "Artist-Track";
    // The leading blank is dropped, and the semicolon, which a catalogue line cannot hold inside a
    // field, becomes a comma.
    cdid = " 7;A";
    run();
    ASSERT_EQ(state.all.count(), 1);
    const TSong& song = *state.all.song(0);
    EXPECT_EQ(song.CDID.str(), "7,A");
    EXPECT_EQ(song.Artist.str(), "Abba");
    // The format has no album in it, and a name left blank is stored as one space, not as an empty
    // text.
    EXPECT_EQ(song.Album.str(), " ");
    EXPECT_EQ(song.Track.str(), "Waterloo");
    EXPECT_EQ(song.Size, 5);
    EXPECT_EQ(song.PlayTime.str(), "01:01");
    EXPECT_EQ(song.Seconds, 61);
    // Compares addresses: the key index must lead to the very record that the catalogue lists, not
    // to an equal copy.
    EXPECT_EQ(state.catalogue.keys().find(TrackKey(song)), &song);
}

TEST_F(ImportTest, ASemicolonInANameBecomesAComma) {
    folder.write("a.mp3", "1");
    // Takes the place of the fixture's script, so offered stays empty in this test. The forced
    // names and the format are set before translateAll, which applies them to the rows.
    dialogs.importTracksScript = [this](TImportTracks& d) {
        d.activate();
        d.ForceArtist = "Earth; Wind";
        d.ForceAlbum = "Live;";
        d.Format = "Track";
        d.translateAll();
        add(d);
    };
    run();
    ASSERT_EQ(state.all.count(), 1);
    const TSong& song = *state.all.song(0);
    EXPECT_EQ(song.Artist.str(), "Earth, Wind");
    EXPECT_EQ(song.Album.str(), "Live,");
    TSong again;
    // Writes the track as a line and reads it back. A semicolon left in a name would split its
    // field and push the file name out of place.
    EXPECT_EQ(ParseCatalogueLine(again, CatalogueLine(song)), CatalogueFields);
    EXPECT_EQ(again.FileName.str(), "a.mp3");
}

// A CD ID opening with a quote, and pasted line breaks and tabs, are stored so that the
// catalogue line reads back with every field and the track's path.
TEST_F(ImportTest, TypedFieldsAreStoredAsALineCanHoldThem) {
    folder.write("a.mp3", "1");
    cdid = "\"Live\r\n7";
    dialogs.importTracksScript = [this](TImportTracks& d) {
        d.activate();
        d.ForceArtist = "\"Queen\"\tand\r\nfriends";
        d.ForceAlbum = "Live\nat Wembley";
        d.Format = "Track";
        d.translateAll();
        add(d);
    };
    run();
    ASSERT_EQ(state.all.count(), 1);
    const TSong& song = *state.all.song(0);
    // The opening quote becomes an apostrophe, and the carriage return and line feed together
    // become one space, not two.
    EXPECT_EQ(song.CDID.str(), "'Live 7");
    // Only a quote at the very start is changed; the one after Queen stays as it is.
    EXPECT_EQ(song.Artist.str(), "'Queen\" and friends");
    EXPECT_EQ(song.Album.str(), "Live at Wembley");
    TSong again;
    EXPECT_EQ(ParseCatalogueLine(again, CatalogueLine(song)), CatalogueFields);
    EXPECT_EQ(again.CDID.str(), song.CDID.str());
    EXPECT_EQ(again.Album.str(), song.Album.str());
    EXPECT_EQ(again.FileName.str(), "a.mp3");
}

TEST_F(ImportTest, NamesArriveUnchanged) {
    // The second name is UTF-8, while the third has single bytes above 127 that are not valid
    // UTF-8, and two spaces in a row. Names therefore have to pass through as plain bytes.
    const std::vector<std::string> names = {"a: b.mp3", "caf\xC3\xA9 x.mp3", "\xE9t\xE9  y.mp3",
                                            "\"quoted\" z.mp3"};
    for (const std::string& name : names)
        folder.write(name, "1");
    memory.FormatText = "Track";
    run();
    EXPECT_THAT(fileNames(), ElementsAre("\"quoted\" z.mp3", "a: b.mp3", "caf\xC3\xA9 x.mp3",
                                         "\xE9t\xE9  y.mp3"));
    // A size of 1 shows that the file was found again on disk under the name the track stores.
    for (const TSong* song : state.all.songs())
        EXPECT_EQ(song->Size, 1) << song->FileName.str();
}

TEST_F(ImportTest, PathsACatalogueLineCannotHoldAreLeftOutAndNamed) {
    folder.write("good.mp3", "1");
    folder.write("semi;colon.mp3", "1");
    folder.write("back\\slash.mp3", "1");
    folder.write("line\nbreak.mp3", "1");
    folder.write("tab\there.mp3", "1");
    folder.write(" blank.mp3", "1");
    folder.write("Bad;Folder/inside.mp3", "1");
    // The path below the root has 250 + 9 = 259 characters, too many for a record; the 245
    // characters in AFullPathPast255CharactersIsMeasured still fit.
    folder.write(std::string(250, 'L') + "/long.mp3", "1");
    run();
    EXPECT_THAT(fileNames(), ElementsAre("good.mp3"));
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "Import Done.");
    // Eight files were written and one was imported, which leaves seven. The message names five of
    // them, and the dots stand for the two inside the folders with the bad name and the long one.
    EXPECT_THAT(shown[0], ::testing::StartsWith("7 files were not imported: "));
    EXPECT_THAT(shown[0], ::testing::EndsWith("\n blank.mp3\nback\\slash.mp3\nline\nbreak.mp3\n"
                                              "semi;colon.mp3\ntab\there.mp3\n..."));
}

TEST_F(ImportTest, CancelInTheProgressWindowAddsTheRestUnmeasuredAndStops) {
    folder.write("1.mp3", "1");
    folder.write("2.mp3", "22");
    folder.write("3.mp3", "333");
    folder.write("Sub/4.mp3", "4444");
    // Reports are counted from 0, so the cancel comes with the second, when 1.mp3 has been
    // measured and 2.mp3 has not.
    dialogs.cancelAtReport = 1;
    run();
    std::vector<std::string> reports;
    for (const ScriptedDialogs::Progress& p : dialogs.progress)
        reports.push_back(std::to_string(p.done) + "/" + std::to_string(p.total) + " " + p.text);
    EXPECT_THAT(reports, ElementsAre("0/3 1.mp3", "1/3 2.mp3"));
    EXPECT_THAT(dialogs.progressTitles, ElementsAre("Import from "));
    EXPECT_EQ(dialogs.progressOpen, 0);
    // The folder at hand is still added whole; Sub/4.mp3 is missing because the scan goes no
    // further.
    EXPECT_THAT(fileNames(), ElementsAre("1.mp3", "2.mp3", "3.mp3"));
    std::vector<std::string> measured;
    for (const TSong* song : state.all.songs())
        measured.push_back(std::to_string(song->Size) + " " + song->PlayTime.str());
    EXPECT_THAT(measured, ElementsAre("1 01:01", "0 00:00", "0 00:00"));
    EXPECT_THAT(messages(), ElementsAre("Import Aborted!\r2 tracks were not measured (play time "
                                        "00:00); F11 (Set Tracks Sizes & Play Time) measures them "
                                        "when their CD is in a drive."));
}

// The disc is taken out after two of five files were measured: its CD is asked for once, and
// after Cancel the rest are added unmeasured without a question each.
TEST_F(ImportTest, ADiscGoneWhileMeasuringIsAskedForOnce) {
    // Each file holds its own name as its contents, which makes it five bytes long; the sizes
    // checked below rest on that.
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"})
        folder.write(name, name);
    dialogs.onProgress = [this](int report) {
        // Report 2 is the one for the third file, so 1.mp3 and 2.mp3 are already measured when the
        // folder is emptied.
        if (report == 2)
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                std::filesystem::remove(entry.path());
    };
    // The Yes from add() goes in front of this answer and is used or removed there, so the Cancel
    // is left for the question about the missing file.
    dialogs.answers = {ResultCancel};
    run();
    std::vector<std::string> questions;
    for (const ScriptedDialogs::Asked& a : dialogs.asked)
        if (a.what == "messageDialog")
            questions.push_back(a.text);
    EXPECT_THAT(questions, ElementsAre("3.mp3 (cd CD9) not found."));
    // All five files are still reported: after the Cancel the remaining ones are passed over
    // quietly, not dropped.
    EXPECT_EQ(dialogs.progress.size(), 5u);
    std::vector<int> sizes;
    for (const TSong* song : state.all.songs())
        sizes.push_back(song->Size);
    EXPECT_THAT(sizes, ElementsAre(5, 5, 0, 0, 0));
    EXPECT_THAT(messages(), ElementsAre("Import Done.\r3 tracks were not measured (play time "
                                        "00:00); F11 (Set Tracks Sizes & Play Time) measures them "
                                        "when their CD is in a drive."));
}

// The catalogue's totals line counts the imported tracks at once, not after the file is reopened.
TEST_F(ImportTest, TheTotalsLineCountsTheImportedTracks) {
    folder.write("1.mp3", std::string(300, 'x'));
    folder.write("2.mp3", std::string(500, 'x'));
    run();
    ASSERT_EQ(state.all.count(), 2);
    // The play times are added up in whole seconds, 2 * 61 = 122; adding the full lengths of 61.5
    // seconds would give 123.
    EXPECT_EQ(state.allTotal(), AllTotalText(2, 8, 2 * 61));
}

// A file that is there but cannot be decoded is told as such, not as one whose CD was missing.
TEST_F(ImportTest, UndecodableFilesAreToldAsSuch) {
    folder.write("good.mp3", "1");
    folder.write("empty.mp3", "");
    run();
    EXPECT_THAT(messages(), ElementsAre("Import Done.\r1 file was found but could not be decoded "
                                        "(play time 00:00): it is empty, damaged or not MPEG "
                                        "audio."));
    // With the catalogue empty, CD9 is unknown again and the second run is not asked about it.
    ClearCatalogue(state);
    dialogs.asked.clear();
    // Now every Open fails, so good.mp3 is counted along with empty.mp3 and the message takes its
    // plural form.
    fake.SetError("Open", 2);
    run();
    EXPECT_THAT(messages(), ElementsAre("Import Done.\r2 files were found but could not be "
                                        "decoded (play time 00:00): they are empty, damaged or "
                                        "not MPEG audio."));
}

// Once measured, the last file is closed, so that its disc can be taken out: by the window's
// player and by those of the threads that measured.
TEST_F(ImportTest, NoFileStaysOpenAfterMeasuring) {
    folder.write("1.mp3", "1");
    folder.write("Sub/2.mp3", "2");
    fake.ClearCalls();
    run();
    EXPECT_FALSE(player.Opened());
    const std::vector<std::string> calls = fake.Calls();
    // One recorded Open proves that the decoder did read the file. Without it, the count of zero
    // open streams below could also mean that nothing was ever opened.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Open(" + folder.file("1.mp3") + ",0)"), 1);
    EXPECT_EQ(fake.OpenStreams(), 0);
}

// A file whose path below the root fits a record is found however long its full path.
TEST_F(ImportTest, AFullPathPast255CharactersIsMeasured) {
    // The part below the root has 120 + 1 + 120 + 4 = 245 characters. The root's length depends on
    // where the temporary folder lies, so the next check makes sure that the full path does pass
    // 255.
    const std::string below = std::string(120, 'a') + "/" + std::string(120, 'b') + ".mp3";
    folder.write(below, "12345");
    ASSERT_GT(root.size() + below.size(), 255u);
    run();
    ASSERT_EQ(state.all.count(), 1);
    EXPECT_EQ(state.all.song(0)->Size, 5);
    EXPECT_EQ(state.all.song(0)->PlayTime.str(), "01:01");
    EXPECT_THAT(messages(), ElementsAre("Import Done."));
}

// Names beginning with "." are hidden, as the "._" companions another system leaves are.
TEST_F(ImportTest, HiddenFilesAndFoldersAreNotOffered) {
    folder.write("01 - Song.mp3", "1");
    folder.write("._01 - Song.mp3", "resource fork");
    folder.write(".hidden.mp3", "1");
    folder.write(".hidden/inside.mp3", "1");
    run();
    // One entry with one name covers both rules: the hidden files beside the song are left out,
    // and the hidden folder is not entered.
    EXPECT_THAT(offered, ElementsAre("Import from : 01 - Song.mp3"));
}

// A source with no MP3 file to offer says so instead of "Import Done.".
TEST_F(ImportTest, NoMp3FileFoundIsSaid) {
    struct Case {
        std::string label;
        // Called only when its case comes up, so each tree is made just before the scan that needs
        // it.
        std::function<std::string()> source; // the folder to scan
        bool subDirs;
        std::string said; // after the folder's name
    };
    const std::vector<Case> cases = {
        {"missing", [this] { return folder.file("missing"); }, true, " or its sub-folders."},
        {"empty",
         [this] {
             std::filesystem::create_directories(folder.path() / "empty");
             return folder.file("empty");
         },
         true, " or its sub-folders."},
        {"other files and hidden ones",
         [this] {
             folder.write("other/notes.txt", "x");
             folder.write("other/.a.mp3", "x");
             folder.write("other/.hidden/b.mp3", "x");
             return folder.file("other");
         },
         true, " or its sub-folders."},
        {"only below, not searched",
         [this] {
             folder.write("below/Sub/c.mp3", "x");
             return folder.file("below");
         },
         false, "."},
    };
    for (const Case& c : cases) {
        source = c.source();
        subDirs = c.subDirs;
        cdid = "CD" + c.label;
        dialogs.asked.clear();
        run();
        const std::vector<std::string> shown = messages();
        ASSERT_FALSE(shown.empty()) << c.label;
        // Only the last message is compared, so a note shown earlier in the run, such as one about
        // a source that is not listed, does not matter. The slash is the one the import appends to
        // the source.
        EXPECT_EQ(shown.back(), "No MP3 file was found in " + *source + "/" + c.said) << c.label;
        EXPECT_THAT(offered, IsEmpty()) << c.label;
    }
}

TEST_F(ImportTest, TheSourceDialogRefusesABlankCdIdAndCancelDoesNothing) {
    folder.write("a.mp3", "1");
    cdid = "   ";
    run();
    EXPECT_THAT(messages(),
                ElementsAre("CD ID can't be empty !!! write something... like '1' or anything!"));
    EXPECT_THAT(offered, IsEmpty());
    EXPECT_FALSE(state.catalogueChanged());
}

TEST_F(ImportTest, AnEmptySourceStopsWithoutAMessage) {
    // Spaces alone count as no source. As the value is set, it replaces the dialog's own proposal,
    // which would have been the root.
    source = "  ";
    run();
    EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(ImportTest, AnUnconfiguredSourceIsNamedFirstAndCaseDoesNotCount) {
    folder.write("a.mp3", "1");
    struct Case {
        std::string configured;
        bool told;
    };
    const std::string notListed = "The Selected path is not in the CD Path List.\rTracks will not "
                                  "be found for playing & copying, if path is not added!";
    const Case cases[] = {{root, false}, {"/elsewhere/", true}};
    for (const Case& c : cases) {
        state.settings.SourcePaths[1] = c.configured;
        source = folder.path().string(); // the slash is appended
        dialogs.asked.clear();
        // The count is 0 for the first case and 1 for the second, so the IDs are CD0 and CD1 and
        // neither brings up the question about a known ID.
        cdid = "CD" + std::to_string(state.all.count());
        run();
        std::vector<std::string> expected = {"Import Done."};
        if (c.told)
            expected.insert(expected.begin(), notListed);
        EXPECT_EQ(messages(), expected) << c.configured;
    }
    EXPECT_EQ(state.all.count(), 2);
}

TEST_F(ImportTest, AKnownCdIdIsAddedToOnlyAfterAYes) {
    folder.write("a.mp3", "1");
    addTrack("009", "OLD.MP3", "Old", "Song");
    cdid = "9";
    dialogs.answers = {ResultNo};
    run();
    EXPECT_THAT(messages(), ElementsAre("CD ID Already Exists! Add to this CD ID ??"));
    EXPECT_EQ(state.all.count(), 1);
    dialogs.answers = {ResultYes};
    run();
    EXPECT_EQ(state.all.count(), 2);
    // As stored: without the blank, and 009 is the CD of 9.
    for (const char* typed : {" 009", "009 "}) {
        cdid = typed;
        dialogs.asked.clear();
        // Assigned afresh, so that each round has exactly one answer waiting, whatever the round
        // before has left.
        dialogs.answers = {ResultNo};
        run();
        EXPECT_THAT(messages(), ElementsAre("CD ID Already Exists! Add to this CD ID ??")) << typed;
    }
}

TEST_F(ImportTest, TheCatalogueIsSortedAgainInItsOrderAfterAbortedAndDone) {
    folder.write("Abba-Waterloo.mp3", "1");
    folder.write("Sub/Zappa-Peaches.mp3", "1");
    // Madness sorts between Abba and Zappa, so new tracks merely put at the end would show in the
    // order checked below.
    addTrack("CD1", "M.MP3", "Madness", "House");
    SortCatalogue(state, ByArtist);
    memory.FormatText = "Artist-Track";
    // The first run uses up both answers: the root is added and Sub stops it. The second run finds
    // the queue empty and adds both folders, which brings in Abba again, now under CD2, and Zappa.
    folderAnswers = {ImportAdd, ImportStop};
    run();
    EXPECT_THAT(catalogue(), ElementsAre("Abba", "Madness"));
    cdid = "CD2";
    run();
    EXPECT_THAT(catalogue(), ElementsAre("Abba", "Abba", "Madness", "Zappa"));
    EXPECT_THAT(messages(), ElementsAre("Import Aborted!", "Import Done."));
}

} // namespace
} // namespace kavro
