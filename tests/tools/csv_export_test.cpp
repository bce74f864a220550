/*
 * Checks the CSV export of a track list, both the file written and the command that asks for its
 * name. Contents are mostly read back by Python's csv module, an independent reader, so that
 * quoting errors show up as wrong fields; one test compares the exact bytes. Tests about content
 * call WriteCsvFile directly, while those about dialogs and messages go through ExportCsv, which
 * gets its file names from dialogs.names.
 */
#include "backslash_folders.h"
#include "state_fixture.h"
#include "temp_folder.h"
#include "tools/csv_export.h"

#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavro {
namespace {

using testing::ElementsAre;

// Reads a CSV file back with Python's csv module, strictly: each field ends in a NUL and each
// row in a byte 1, so the test sees exactly the fields a spreadsheet would.
std::vector<std::vector<std::string>> ReadBack(const std::string& file) {
    QProcess python;
    python.start("python3",
                 {"-c",
                  "import csv,sys\n"
                  "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                  "    for row in csv.reader(f, strict=True):\n"
                  "        for field in row: sys.stdout.buffer.write(field.encode() + b'\\0')\n"
                  "        sys.stdout.buffer.write(b'\\1')\n",
                  QString::fromStdString(file)});
    EXPECT_TRUE(python.waitForFinished(30000));
    // In strict mode malformed CSV raises an error, so Python exits with a code other than 0 and
    // its message is shown with the failed check.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const std::string output = python.readAllStandardOutput().toStdString();
    // Starts with one open row. Each byte 1 opens the next, so an empty row is left over and
    // removed at the end: the fields a and b followed by a byte 1 give {a, b} and an empty row.
    // With no output at all, no rows remain.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    for (const char c : output) {
        if (c == '\0') {
            rows.back().push_back(std::exchange(field, {}));
        } else if (c == '\1') {
            rows.emplace_back();
        } else {
            field += c;
        }
    }
    rows.pop_back();
    return rows;
}

class CsvExportTest : public StateTest {
protected:
    TSong* add(const std::string& artist, const std::string& album, const std::string& track,
               const std::string& file = "A\\B.MP3") {
        // The fixed values give each track the same first four fields, CD7, 03:25, 205 and
        // 4194304, so only the texts and the path differ.
        return AddTrackTo(state, [&](TSong& song) {
            song.CDID.assign("CD7");
            song.FileName = PathText(file);
            song.Artist = HeapText(artist);
            song.Album = HeapText(album);
            song.Track = HeapText(track);
            SetPlayTime(song, 205);
            song.Size = 4194304;
        });
    }

    TempFolder folder;
    // Its initializer uses folder, so it has to be declared after it.
    std::string file = folder.file("tracks.csv");
};

TEST_F(CsvExportTest, HostileNamesComeBackThroughPythonsCsvAsTheWindowShowsThem) {
    struct Names {
        std::string artist, album, track, shownArtist;
    };
    const std::vector<Names> names = {
        {"Say \"Hi\"", "a,b,c", "semi,colon", "Say \"Hi\""},
        {"\"", "\"\"", "x\"", "\""},
        {"=SUM(A1)", " lead and trail ", "tab\there", "=SUM(A1)"},
        {"Caf\xE9", "Cr\xE8me", "\x80uro", "Caf\xC3\xA9"}, // Windows-1252 shown as UTF-8
        {"\xD0\x9C\xD0\xB8\xD1\x80\xD0\xB0", " ", "\xE2\x98\x82",
         "\xD0\x9C\xD0\xB8\xD1\x80\xD0\xB0"},
    };
    // The track's name goes into the file name too, so the Path column meets the same odd
    // characters.
    for (const Names& n : names)
        add(n.artist, n.album, n.track, "DIR\\" + n.track + ".MP3");
    std::string error;
    ASSERT_TRUE(WriteCsvFile(file, state.all.songs(), error)) << error;
    const auto rows = ReadBack(file);
    ASSERT_EQ(rows.size(), names.size() + 1);
    EXPECT_THAT(rows[0],
                ElementsAre("CD", "Time", "Seconds", "Size", "Artist", "Album", "Track", "Path"));
    EXPECT_THAT(rows[1], ElementsAre("CD7", "03:25", "205", "4194304", "Say \"Hi\"", "a,b,c",
                                     "semi,colon", "DIR/semi,colon.MP3"));
    EXPECT_THAT(rows[2],
                ElementsAre("CD7", "03:25", "205", "4194304", "\"", "\"\"", "x\"", "DIR/x\".MP3"));
    // The apostrophe keeps a spreadsheet from taking the artist as a formula. The album loses its
    // outer spaces, while the tab in the middle of the track stays.
    EXPECT_THAT(rows[3], ElementsAre("CD7", "03:25", "205", "4194304", "'=SUM(A1)",
                                     "lead and trail", "tab\there", "DIR/tab\there.MP3"));
    // The byte 80 is the euro sign in Windows-1252 and becomes the three bytes E2 82 AC in UTF-8.
    EXPECT_THAT(rows[4], ElementsAre("CD7", "03:25", "205", "4194304", "Caf\xC3\xA9",
                                     "Cr\xC3\xA8me", "\xE2\x82\xACuro", "DIR/\xE2\x82\xACuro.MP3"));
    // The artist is already valid UTF-8 and comes out unchanged instead of being converted a
    // second time; an album of one space comes out empty.
    EXPECT_THAT(rows[5],
                ElementsAre("CD7", "03:25", "205", "4194304", "\xD0\x9C\xD0\xB8\xD1\x80\xD0\xB0",
                            "", "\xE2\x98\x82", "DIR/\xE2\x98\x82.MP3"));
}

// A spreadsheet opening the file runs no formula and meets no control character; the tab of a
// name stays.
TEST_F(CsvExportTest, TextsAreMadeSafeForSpreadsheets) {
    struct Case {
        std::string name, written;
    };
    // The apostrophe goes only before a text that begins with =, +, - or @, so a=b is left alone.
    // The bytes 07, 1B, 7F and the carriage return each become one space, which is why "bell" is
    // followed by two.
    const Case cases[] = {
        {"=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")"},
        {"+1", "'+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"a=b", "a=b"},
        {"bell\x07 and\x1B esc\x7F", "bell  and  esc "},
        {"in\rside", "in side"},
        {"tab\tinside", "tab\tinside"},
    };
    for (const Case& c : cases)
        add(c.name, "Album", "Track", "-DIR\\=x.MP3");
    std::string error;
    ASSERT_TRUE(WriteCsvFile(file, state.all.songs(), error)) << error;
    const auto rows = ReadBack(file);
    ASSERT_EQ(rows.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(rows[i + 1][4], cases[i].written) << cases[i].name;
        // Column 7 is the path, as column 4 is the artist. Only the first character calls for an
        // apostrophe, so the = after the slash gets none.
        EXPECT_EQ(rows[i + 1][7], "'-DIR/=x.MP3");
    }
}

// The dialog's name is a native path: written exactly there.
TEST_F(CsvExportTest, TheDialogsNameIsUsedAsGiven) {
    add("Mira", "Blue Hour", "Rain Song");
    const BackslashFolders folders(folder, "x.csv");
    dialogs.names = {folders.native};
    ExportCsv(dialogs, "Export Catalogue as CSV", state.all.songs());
    EXPECT_EQ(ReadBack(folders.native).size(), 2u);
    EXPECT_TRUE(folders.unrelatedUntouched());
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

TEST_F(CsvExportTest, EveryFieldIsQuotedAndEveryRowEndsInCrLf) {
    add("Mira", "Blue Hour", "Rain Song");
    std::string error;
    ASSERT_TRUE(WriteCsvFile(file, state.all.songs(), error));
    // Compares raw bytes, because ReadBack would hide missing quotes.
    EXPECT_EQ(TempFolder::read(file),
              "\"CD\",\"Time\",\"Seconds\",\"Size\",\"Artist\",\"Album\",\"Track\",\"Path\"\r\n"
              "\"CD7\",\"03:25\",\"205\",\"4194304\",\"Mira\",\"Blue Hour\",\"Rain Song\","
              "\"A/B.MP3\"\r\n");
}

TEST_F(CsvExportTest, TheCommandAsksForAFileAndTellsAFailure) {
    add("Mira", "Blue Hour", "Rain Song");
    dialogs.names = {std::nullopt};
    ExportCsv(dialogs, "Export Catalogue as CSV", state.all.songs());
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Export Catalogue as CSV");
    EXPECT_EQ(dialogs.fileRequests[0].defaultExtension, "csv");
    EXPECT_TRUE(dialogs.fileRequests[0].askOverwrite);
    EXPECT_EQ(dialogs.asked.size(), 1u); // cancelled: nothing written, nothing told

    dialogs.names = {folder.file("no such folder/tracks.csv")};
    ExportCsv(dialogs, "Export Selection as CSV", state.all.songs());
    // Counts the cancelled dialog, the second file dialog and the error message, which is
    // therefore at index 2.
    ASSERT_EQ(dialogs.asked.size(), 3u);
    EXPECT_EQ(dialogs.asked[2].kind, int(MessageKind::Error));
    EXPECT_THAT(dialogs.asked[2].text, testing::StartsWith("Could not write "));

    dialogs.names = {file};
    // An empty list is no failure: the header row is still written.
    ExportCsv(dialogs, "Export Selection as CSV", {});
    EXPECT_THAT(ReadBack(file), ElementsAre(ElementsAre("CD", "Time", "Seconds", "Size", "Artist",
                                                        "Album", "Track", "Path")));
}

TEST_F(CsvExportTest, ALargeCatalogueIsWrittenInBlocks) {
    for (int i = 0; i < 20000; ++i)
        addTrack();
    std::string error;
    ASSERT_TRUE(WriteCsvFile(file, state.all.songs(), error));
    const auto rows = ReadBack(file);
    ASSERT_EQ(rows.size(), 20001u);
    // Row 0 is the header and the artists are numbered from A0, so the last of the 20000 tracks is
    // A19999 in row 20000. A block lost or written twice would change the row count checked above.
    EXPECT_EQ(rows[20000][4], "A19999");
}

} // namespace
} // namespace kavro
