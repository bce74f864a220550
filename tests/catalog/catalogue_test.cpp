/*
 * Tests how a catalogue file is read into the program's state and written back. Most tests write a
 * text to a temporary folder, load it through the fixture and then compare the rows, the totals
 * line and the messages recorded by the scripted dialogs. The writing tests compare the file's
 * bytes, or check that a failed write leaves the old file and the changed flag alone. Loops over
 * cases reuse one state, so they clear the recorded messages before each load.
 */
#include "catalog/core/catalogue_file.h"

#include "catalog/core/ordering.h"
#include "catalog/core/text.h"
#include "commands/catalogue_load.h"
#include "platform/files.h"
#include "platform/program_path.h"
#include "state_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace kavro {
namespace {

// The columns start at 0, 12, 19, 29 and 114, the same places where Line puts its fields.
const std::string Header =
    "CD#         Time   Size      Artist - CD Name - Song" + std::string(62, ' ') +
    "Full path Name on CD\r\n" + std::string(11, '-') + " " + std::string(5, '-') + "  " +
    std::string(8, '-') + "  " + std::string(83, '-') + "  " + std::string(95, '-') + "\r\n";

// Builds one line in the layout the program writes: 10 + 2 characters for the CD, 5 + 2 for the
// time, 8 + 2 for the size and 85 for the names, so the file name starts at 114. `names` holds
// three fields, each with its own "; ", which makes seven fields in all.
std::string Line(std::string cd, std::string time, int size, std::string names, std::string file) {
    return PadText(cd, 10) + "; " + PadText(time, 5) + "; " + ZeroNumber(size, 8) + "; " +
           PadText(names, 85) + file + "\r\n";
}

class CatalogueTest : public StateTest {
protected:
    // Each call writes the same music.lst again and loads it in place of the catalogue before it.
    // The path is returned for tests that save to it later.
    std::string load(const std::string& contents) {
        state.CatalogueFileName = folder.write("music.lst", contents);
        LoadCatalogue(state);
        return state.CatalogueFileName;
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> texts;
        for (int i = 0; i < state.all.count(); ++i)
            texts.push_back(state.all.text(i));
        return texts;
    }

    TempFolder folder;
};

// An empty catalogue is written as its two header lines. The first is 52 characters of captions,
// 62 blanks and the 20 of the last caption, 134 together; the dashes and gaps of the second add up
// to 209.
TEST_F(CatalogueTest, HeaderLinesHaveTheirWidths) {
    const std::string text = CatalogueFileText(state);
    EXPECT_EQ(text, Header);
    EXPECT_EQ(text.find("\r\n"), 134u);
    EXPECT_EQ(text.size(), 134u + 2 + 209 + 2);
}

TEST_F(CatalogueTest, LoadsTracksTotalsAndIndex) {
    load(Header + Line("CD2", "03:20", 3000000, "Zed; Z; Last; ", "Z\\L.MP3") +
         Line("CD1", "05:00", 4500000, "Abba; A; First; ", "A\\F.MP3") +
         Line("cd1", "04:05", 5123456, "Mira; M; Mid; ", "M\\M.MP3"));
    // The lines were given as Zed, Abba, Mira and come out sorted by artist.
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"Abba\tA - First\t05:00\tCD1", "Mira\tM - Mid\t04:05\tcd1",
                                        "Zed\tZ - Last\t03:20\tCD2"}));
    // The line begins with the 3 tracks. The sizes add up to 12,623,456 bytes, which is 12.04
    // after dividing twice by 1024 and shows as 12; the times add up to 12:25.
    EXPECT_EQ(state.allTotal(), "31           1299, 00:12:25 43:329");
    EXPECT_FALSE(state.catalogueChanged());
    EXPECT_EQ(state.CurrentOrder, ByArtist);
    // A key is the CD, a tab and the file name, compared without regard to case: the track was
    // loaded as cd1 and M\M.MP3.
    ASSERT_NE(state.catalogue.keys().find("CD1\tm\\m.mp3"), nullptr);
    EXPECT_EQ(state.catalogue.keys().find("CD1\tm\\m.mp3")->Track.view(), "Mid");
    EXPECT_EQ(state.catalogue.keys().find("CD1\tM\\X.MP3"), nullptr);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(CatalogueTest, EdgeFilesLoadWithTheirMessages) {
    // The first two lines are skipped whatever they hold, so without a header just the third track
    // remains, with its 4 seconds. An empty line further down still becomes a row and brings a
    // message. CR, LF and CR LF each end a line, and the last line needs no ending. The text with
    // NUL bytes is given its length of 28, since a plain literal would stop at the first NUL.
    struct Case {
        std::string name, contents;
        int rows, messages;
        std::string total;
    } cases[] = {
        {"header only", Header, 0, 0, "01            099, 00:00:00 43:329"},
        {"no header",
         Line("A", "00:01", 0, "a; b; c; ", "x") + Line("B", "00:02", 0, "a; b; c; ", "y") +
             Line("C", "00:04", 0, "a; b; c; ", "z"),
         1, 0, "11            099, 00:00:04 43:329"},
        {"one line", "just one", 0, 0, "01            099, 00:00:00 43:329"},
        {"empty line inside", Header + "\r\n" + Line("A", "00:01", 0, "a; b; c; ", "x"), 2, 1,
         "21            099, 00:00:01 43:329"},
        {"LF and CR ends, no final end",
         "h1\nh2\r" + Line("A", "00:01", 100, "a; b; c; ", "x").substr(0, 115) + "\n" +
             "B; 00:02; 0; a; b; c; y",
         2, 0, "21            099, 00:00:03 43:329"},
        {"NUL bytes", Header + std::string("A\0; 00:01; 0; a\0b; b; c; x\r\n", 28), 1, 0,
         "11            099, 00:00:01 43:329"},
    };
    for (const auto& c : cases) {
        dialogs.asked.clear();
        load(c.contents);
        EXPECT_EQ(state.all.count(), c.rows) << c.name;
        EXPECT_EQ(int(dialogs.asked.size()), c.messages) << c.name;
        EXPECT_EQ(state.allTotal(), c.total) << c.name;
    }
}

TEST_F(CatalogueTest, BinaryAndHugeLinesLoadWithoutHarm) {
    std::string binary;
    // 7919 is odd, so the product runs through all 256 byte values before it repeats: each occurs
    // 16 times, line endings and NUL among them.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    load(Header + binary);
    EXPECT_GT(state.all.count(), 0);

    const std::string huge(5 << 20, 'x');
    dialogs.asked.clear();
    load(Header + "CD1; 01:00; 10; " + huge + "; b; c; F.MP3\r\n");
    ASSERT_EQ(state.all.count(), 1);
    // The 5 MiB artist is cut to 255 characters, yet the fields after it are still found.
    EXPECT_EQ(state.all.song(0)->Artist.view().size(), 255u);
    EXPECT_EQ(state.all.song(0)->FileName.str(), "F.MP3");
}

// Each bad line is shown as it is read, but only the first ten: then one message counts the
// rest, so a damaged file cannot bury the user in boxes.
TEST_F(CatalogueTest, BadLinesAreShownTenThenCounted) {
    // Good lines have seven fields; the bad ones have no separator at all. Numbering the bad lines
    // shows that the messages come in the order of the file.
    const std::string good = Line("CD1", "01:00", 1, "a; b; c; ", "x");
    auto bad = [](int n) { return "bad line " + std::to_string(n) + "\r\n"; };
    std::string some = Header, many = Header, ten = Header;
    for (int n = 1; n <= 25; ++n) {
        some += bad(n) + good;
        if (n <= 11)
            many += bad(n);
        if (n <= 10)
            ten += bad(n);
    }
    // Large enough to be read on several threads, the bad lines on all of them.
    std::string spread = Header;
    // The remainder 3000 occurs at n = 3000, 6333 and so on up to 39663, which makes 12 bad lines:
    // ten shown and two counted.
    for (int n = 0, bads = 0; n < 40000; ++n)
        spread += n % 3333 == 3000 ? bad(++bads) : good;
    std::vector<std::string> firstTen;
    for (int n = 1; n <= 10; ++n)
        firstTen.push_back("bad line " + std::to_string(n));
    auto with = [](std::vector<std::string> texts, const std::string& last) {
        texts.push_back(last);
        return texts;
    };
    // In the file of CRs each one ends an empty line. Of the 200,000 lines two pass as the header
    // and ten are shown, which leaves 199,988 to count.
    struct Case {
        const char* label;
        std::string contents;
        std::vector<std::string> messages;
    } cases[] = {
        {"25 bad lines among good ones", some,
         with(firstTen, "15 more lines do not have 7 fields.")},
        {"11 bad lines", many, with(firstTen, "1 more line does not have 7 fields.")},
        {"10 bad lines", ten, firstTen},
        {"12 bad lines among 40,000", spread, with(firstTen, "2 more lines do not have 7 fields.")},
        {"a file of CRs", std::string(200000, '\r'),
         with(std::vector<std::string>(10, ""), "199988 more lines do not have 7 fields.")},
    };
    for (const Case& c : cases) {
        dialogs.asked.clear();
        load(c.contents);
        EXPECT_EQ(dialogs.texts(), c.messages) << c.label;
        for (const ScriptedDialogs::Asked& asked : dialogs.asked)
            EXPECT_EQ(asked.kind, int(MessageKind::Information)) << c.label;
    }
}

// A file is read in blocks: lines whose endings fall on the edges of blocks (a CR LF split by
// one, a CR before it with a CR after) load as they do from the whole text.
TEST_F(CatalogueTest, LinesAcrossBlocksLoadAsFromTheWholeText) {
    // Makes a line without its CR LF, so that the test can choose the ending.
    auto body = [](int n) {
        const std::string line =
            Line("CD" + std::to_string(n % 7), "01:0" + std::to_string(n % 10), n,
                 "Artist " + std::to_string(n % 13) + "; Album; Song " + std::to_string(n) + "; ",
                 "F" + std::to_string(n) + ".MP3");
        return line.substr(0, line.size() - 2);
    };
    const std::string endings[] = {"\r\n", "\r", "\n"};
    std::string text = Header;
    int n = 0;
    for (std::size_t edge = FileBlocks::BlockSize; edge <= 3 * FileBlocks::BlockSize;
         edge += FileBlocks::BlockSize) {
        // Stops with at least one line's room before the edge, so the padding below cannot come
        // out negative and wrap to a huge length.
        while (text.size() + 400 < edge) {
            ++n;
            text += body(n) + endings[n % 3];
        }
        // The first edge gets CR LF, the second CR and the third LF.
        const std::string& ending = endings[edge / FileBlocks::BlockSize - 1];
        std::string last = body(++n);
        // Padding the file name brings the text to edge - 1 bytes, so the ending's first character
        // is the last byte of its block. The LF of a CR LF, or the second CR, then opens the next
        // block.
        last += std::string(edge - 1 - text.size() - last.size(), 'x');
        text += last + ending + (ending == "\r" ? "\r" : "");
    }
    text += body(++n); // the last line has no ending

    load(text);
    const std::vector<std::string> fromFile = rows();
    const std::string totalFromFile = state.allTotal();
    const std::vector<std::string> messagesFromFile = dialogs.texts();
    dialogs.asked.clear();
    // Loading the same text from memory gives the result that the block by block reading has to
    // match.
    LoadCatalogueText(state, text);
    EXPECT_EQ(state.all.count(), n + 1); // the empty line after the CR at an edge counts
    EXPECT_EQ(fromFile, rows());
    EXPECT_EQ(totalFromFile, state.allTotal());
    EXPECT_EQ(messagesFromFile, dialogs.texts());
}

// The file is written in blocks too; a catalogue the program wrote comes back byte for byte.
TEST_F(CatalogueTest, ALargeCatalogueIsWrittenAsItWasRead) {
    // A catalogue is written in name order, so the text must already be in that order to come back
    // unchanged. The zeros in front see to that: without them Song 10 would sort before Song 9.
    std::string text = Header;
    for (int n = 0; text.size() < 3 * FileBlocks::BlockSize; ++n)
        text += Line("CD" + std::to_string(n / 150), "03:25", n,
                     "Artist " + ZeroNumber(n / 36, 6) + "; Album " + ZeroNumber(n / 12, 6) +
                         "; Song " + ZeroNumber(n, 6) + "; ",
                     "A\\B\\" + std::to_string(n) + ".MP3");
    const std::string name = load(text);
    ASSERT_TRUE(WriteCatalogue(state, name));
    // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of several blocks each.
    EXPECT_TRUE(TempFolder::read(name) == text);
    EXPECT_TRUE(CatalogueFileText(state) == text);
}

TEST_F(CatalogueTest, ALongBadLineIsShownCut) {
    // With three fields instead of seven the line is bad. It still becomes a row, and the message
    // shows its first 255 characters.
    const std::string line = "CD1; 01:00; " + std::string(1 << 20, 'x');
    load(Header + line + "\r\n");
    ASSERT_EQ(state.all.count(), 1);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{line.substr(0, 255)}));
}

TEST_F(CatalogueTest, LongNamesSurviveLoadAndSave) {
    const std::string file = std::string(204, 'f');
    const std::string artist = std::string(255, 'a');
    // The second line is put together by hand because its artist alone is far wider than the 85
    // characters for the names.
    const std::string name = load(Header + Line("CD1", "01:00", 1, "a; b; c; ", file) +
                                  "CD2       ; 01:00; 00000001; " + artist + "; b; c; F.MP3\r\n");
    // The second round saves what was read back from the first, so a loss in either direction
    // would show.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(WriteCatalogue(state, name));
        LoadCatalogue(state);
    }
    ASSERT_EQ(state.all.count(), 2);
    EXPECT_EQ(state.all.song(0)->FileName.str(), file);
    EXPECT_EQ(state.all.song(1)->Artist.view(), artist);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{});
}

// Devices, pipes and folders are no catalogues: the catalogue stays as it was.
TEST_F(CatalogueTest, OnlyRegularFilesAreLoaded) {
    const std::string pipe = folder.file("fifo.lst");
    // A blocking open of a pipe without a writer would wait for one, so loading has to turn it
    // down without such an open.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    load(Header + Line("CD1", "01:00", 1, "a; b; c; ", "x"));
    // The one track loaded above must still be there after each attempt.
    for (const std::string& name : {pipe, std::string("/dev/null"), folder.path().string()}) {
        state.CatalogueFileName = name;
        LoadCatalogue(state);
        EXPECT_EQ(state.all.count(), 1) << name;
    }
}

// Needs a file system that tells upper from lower case, where ROCK.LST and rock.lst are two files.
// The cleared catalogue goes to the new name as a bare header, and the old file keeps its track.
TEST_F(CatalogueTest, SavingANewNameLeavesADifferentlyCasedCatalogue) {
    const std::string rock =
        folder.write("ROCK.LST", Header + Line("CD1", "01:00", 1, "a; b; c; ", "x"));
    state.CatalogueFileName = rock;
    LoadCatalogue(state);
    ClearCatalogue(state);
    ASSERT_TRUE(WriteCatalogue(state, folder.file("rock.lst")));
    EXPECT_EQ(TempFolder::read(folder.file("rock.lst")), Header);
    EXPECT_EQ(TempFolder::read(rock), Header + Line("CD1", "01:00", 1, "a; b; c; ", "x"));
}

TEST_F(CatalogueTest, SavingThroughALinkWritesTheFileItNames) {
    const std::string real =
        folder.write("real.lst", Header + Line("CD1", "01:00", 1, "a; b; c; ", "x"));
    const std::string link = folder.file("link.lst");
    // The relative target is looked up from the link's own folder. Replacing the link itself by a
    // new file would fail the is_symlink check below and leave real.lst with its track.
    std::filesystem::create_symlink("real.lst", link);
    state.CatalogueFileName = link;
    LoadCatalogue(state);
    ASSERT_EQ(state.all.count(), 1);
    ClearCatalogue(state);
    ASSERT_TRUE(WriteCatalogue(state, link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempFolder::read(real), Header);
}

TEST_F(CatalogueTest, MissingFileKeepsTheCatalogueAndShowsTheName) {
    load(Header + Line("CD1", "01:00", 1, "a; b; c; ", "x"));
    state.markCatalogueChanged();
    state.CatalogueFileName = folder.file("absent.lst");
    LoadCatalogue(state);
    EXPECT_EQ(state.all.count(), 1);
    EXPECT_TRUE(state.catalogueChanged());
    // The title takes the new name, in capitals, although nothing was loaded from it.
    EXPECT_NE(state.title().find("ABSENT.LST"), std::string::npos);
    state.CatalogueFileName = folder.path().string(); // a folder is no catalogue
    LoadCatalogue(state);
    EXPECT_EQ(state.all.count(), 1);
}

TEST_F(CatalogueTest, WritesInNameOrderWhateverIsShown) {
    const std::string name =
        load(Header + Line("CD2", "03:20", 3000000, "Zed; Z; Last; ", "Z\\L.MP3") +
             Line("CD1", "05:00", 4500000, "abba; A; First; ", "A\\F.MP3") +
             Line("CD9", "05:00", 1, "Abba; A; First; ", "A\\G.MP3"));
    // The list now shows CD1, CD2, CD9, but this order must not reach the file. Abba and abba have
    // equal name keys, since case does not count.
    SortCatalogue(state, ByCD);
    state.markCatalogueChanged();
    ASSERT_TRUE(WriteCatalogue(state, name));
    EXPECT_FALSE(state.catalogueChanged());
    // Equal name keys come out in the reverse of their order in the list (CD1 shows first).
    EXPECT_EQ(TempFolder::read(name),
              Header + Line("CD9", "05:00", 1, "Abba; A; First; ", "A\\G.MP3") +
                  Line("CD1", "05:00", 4500000, "abba; A; First; ", "A\\F.MP3") +
                  Line("CD2", "03:20", 3000000, "Zed; Z; Last; ", "Z\\L.MP3"));
}

TEST_F(CatalogueTest, FailedWriteKeepsOldFileAndFlag) {
    const std::string name = load(Header + Line("CD1", "01:00", 1, "a; b; c; ", "x"));
    const std::string before = TempFolder::read(name);
    state.markCatalogueChanged();
    // A file-size limit makes the write fail half-way, for any user.
    std::signal(SIGXFSZ, SIG_IGN);
    // Writing past the limit raises SIGXFSZ, which would end the process by default; with the
    // signal ignored the write returns an error instead. The header alone is 347 bytes, so a limit
    // of 200 stops the write inside it. Lowering just the soft limit allows it to be raised again.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 200;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = WriteCatalogue(state, name);
    // Restored before anything is checked, because the limit holds for every file the process
    // writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_TRUE(state.catalogueChanged());
    EXPECT_EQ(TempFolder::read(name), before);
    // The catalogue is the one entry in the folder: the failed write left no partial file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find(name), std::string::npos);
    EXPECT_EQ(dialogs.asked[0].kind, int(MessageKind::Error));
}

// The target's folder does not exist; the failure brings one message and the catalogue still
// counts as changed.
TEST_F(CatalogueTest, WriteIntoMissingFolderFailsLoudly) {
    load(Header + Line("CD1", "01:00", 1, "a; b; c; ", "x"));
    state.markCatalogueChanged();
    EXPECT_FALSE(WriteCatalogue(state, folder.file("no/such/dir/x.lst")));
    EXPECT_TRUE(state.catalogueChanged());
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

TEST_F(CatalogueTest, SizeTotalGoesBeyondThirtyTwoBits) {
    std::string text = Header;
    // Each size still fits a 32-bit int, but the sum of 400,000,000,000 bytes does not. The 200
    // minutes give 03:20:00.
    for (int i = 0; i < 200; ++i)
        text += Line("CD" + std::to_string(i), "01:00", 2000000000, "a; b; c; ", "x");
    load(text);
    // 4e9 units of 100 bytes give the figure 4e9 / 1024 / 1024 * 100 = 381469.7
    EXPECT_EQ(state.allTotal(), "2001" + std::string(7, ' ') + "381470" + "99, 03:20:00 43:329");
}

TEST_F(CatalogueTest, TitleNamesTheFileBesideTheProgramOnly) {
    const std::string programFolder = FolderWithSlash(ProgramFilePath());
    // The title is kept up to its first " - " and the name follows in capitals. The folder is
    // dropped when it is the program's own; any other path is shown whole.
    struct Case {
        std::string title, file, expected;
    } cases[] = {
        {"SONDREL", programFolder + "name.lst", "SONDREL - NAME.LST"},
        {"SONDREL - OLD.LST", "/data/lists/rock.lst", "SONDREL - /DATA/LISTS/ROCK.LST"},
        {"A - B - C", "<NEW>", "A - <NEW>"},
        {"PLAIN", "D:\\LISTS\\ROCK.LST", "PLAIN - D:\\LISTS\\ROCK.LST"},
    };
    for (const auto& c : cases) {
        state.setTitle(c.title);
        state.CatalogueFileName = c.file;
        ShowCatalogueName(state);
        EXPECT_EQ(state.title(), c.expected);
    }
}

TEST_F(CatalogueTest, LongCatalogueNamesAreKeptInFull) {
    load(Header + Line("CD1", "01:00", 1, "a; b; c; ", "x"));
    // Up to the longest name the file system allows.
    for (const std::size_t length : {100u, 250u, 255u}) {
        // The four characters of ".lst" count towards the length. At 255 a name made by adding to
        // this one would be too long for the file system.
        const std::string path = folder.file(std::string(length - 4, 'n') + ".lst");
        ASSERT_TRUE(WriteCatalogue(state, path)) << length;
        EXPECT_TRUE(std::filesystem::exists(path)) << length;
    }
}

TEST_F(CatalogueTest, ClearReleasesEverything) {
    load(Header + Line("CD1", "01:00", 1, "a; b; c; ", "x"));
    ClearCatalogue(state);
    EXPECT_EQ(state.all.count(), 0);
    // The index of keys has to be emptied together with the list.
    EXPECT_EQ(state.catalogue.keys().size(), 0u);
}

} // namespace
} // namespace kavro
