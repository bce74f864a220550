/*
 * Checks the texts a track record is made of and the lines, rows and keys written from it.
 * HeapText and PathText take their pieces from the shared TextPool(), so the tests on sharing note
 * its count of live pieces first and look at the difference, or compare data() pointers to see
 * that two texts are one allocation. MakeSong builds records for the form tests; CatalogueLine
 * writes a record and ParseCatalogueLine reads it back, and that round trip shows what padding,
 * trimming and cutting leave of a field.
 */
#include "catalog/core/song.h"

#include "catalog/core/slab_pool.h"
#include "catalog/core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

namespace kavro {
namespace {

// Goes through the same types and setters as the tested code, so over-long arguments are cut here
// too: names and paths at 255 bytes, the CD ID at 20. SetPlayTime fills both PlayTime and Seconds;
// the default 205 seconds reads 03:25.
TSong MakeSong(std::string artist, std::string album, std::string track, std::string file,
               std::string cd = "CD017", int size = 4194304, int seconds = 205) {
    TSong song;
    song.Artist = HeapText(artist);
    song.Album = HeapText(album);
    song.Track = HeapText(track);
    song.FileName = PathText(file);
    song.CDID.assign(cd);
    SetPlayTime(song, seconds);
    song.Size = size;
    return song;
}

TEST(HeapTextTest, HoldsExactlyItsCharacters) {
    EXPECT_TRUE(HeapText("").empty());
    EXPECT_EQ(HeapText("").allocated(), 0u);
    HeapText text("Mira");
    EXPECT_EQ(text.view(), "Mira");
    EXPECT_EQ(text.allocated(), 6u); // a share count, the length and the four characters
    // The six bytes above leave one for the length, and 255 is the most one byte can count.
    EXPECT_EQ(HeapText(std::string(300, 'x')).view().size(), 255u);
    HeapText copy = text;
    // Letting go of one holder empties that holder alone; the copy still counts as a share and
    // keeps the characters alive.
    text.release();
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(copy.view(), "Mira");
}

// Copies share one allocation, at most 256 holders each, until the last holder lets go.
TEST(HeapTextTest, CopiesShareTheirText) {
    const std::size_t before = TextPool().live();
    std::vector<HeapText> copies;
    // With room for all 600 the vector never moves its elements to new storage, so the holders
    // counted below are just those the loop makes.
    copies.reserve(600);
    {
        // Each copy is taken from the latest one, so once an allocation has its 256 holders the
        // copies after it share the next. The local text is a holder as well and lets go at the
        // end of the block.
        const HeapText text("Mira");
        for (int i = 0; i < 600; ++i)
            copies.push_back(copies.empty() ? text : copies.back());
    }
    EXPECT_EQ(TextPool().live(), before + 3); // 600 holders, 256 for each allocation
    // The local text was the first of the 256 holders, so copies 0 to 254 fill up its allocation
    // and 254 is the last index that shares it.
    EXPECT_EQ(copies[0].view().data(), copies[254].view().data());
    // Shuffling mixes the holders of the three allocations, so they are let go in an order unlike
    // the one they were made in. The fixed seed repeats that order on each run, and reading all
    // the remaining copies after each drop shows a text freed too early.
    std::mt19937 random(3);
    std::shuffle(copies.begin(), copies.end(), random);
    while (!copies.empty()) {
        copies.pop_back();
        for (const HeapText& copy : copies)
            ASSERT_EQ(copy.view(), "Mira");
    }
    EXPECT_EQ(TextPool().live(), before);
}

TEST(PathTextTest, HoldsThePathInFull) {
    // 301 characters, of which 255 are held: the folder's 200, the backslash and 54 of the name.
    // The other cases include paths with no folder, with no file name and with nothing but a
    // separator.
    const std::string longPath = std::string(200, 'F') + "\\" + std::string(100, 'n');
    const struct Case {
        std::string path, held;
    } cases[] = {
        {"ARTIST\\ALBUM\\01 SONG.MP3", "ARTIST\\ALBUM\\01 SONG.MP3"},
        {"SONG.MP3", "SONG.MP3"},
        {"ARTIST/ALBUM/", "ARTIST/ALBUM/"},
        {"\\", "\\"},
        {"", ""},
        {longPath, longPath.substr(0, 255)},
    };
    for (const Case& c : cases) {
        const PathText path(c.path);
        EXPECT_EQ(path.str(), c.held) << c.path;
        EXPECT_EQ(path.size(), c.held.size()) << c.path;
        EXPECT_EQ(path.empty(), c.held.empty()) << c.path;
        // Starts with a character of its own to show that appendTo adds to the string and does not
        // replace it.
        std::string appended = "x";
        path.appendTo(appended);
        EXPECT_EQ(appended, "x" + c.held) << c.path;
    }
}

// The tracks of one folder hold its name once: only the file names take new pieces.
TEST(PathTextTest, PathsInOneFolderShareIt) {
    const PathText first("ARTIST\\ALBUM\\01 SONG.MP3");
    // Counted after the first path exists, so its own folder and name are left out of the
    // differences below.
    const std::size_t before = TextPool().live();
    const PathText second("ARTIST\\ALBUM\\02 SONG.MP3", &first);
    const PathText same("ARTIST\\ALBUM\\01 SONG.MP3", &first);
    EXPECT_EQ(TextPool().live(), before + 1);
    // Here it is the folder that is new while the name equals that of the first path, so again one
    // piece is added: folder and name are shared independently of each other.
    const PathText elsewhere("ARTIST\\OTHER\\01 SONG.MP3", &first);
    EXPECT_EQ(TextPool().live(), before + 2);
    EXPECT_EQ(second.str(), "ARTIST\\ALBUM\\02 SONG.MP3");
    EXPECT_EQ(same.str(), first.str());
    EXPECT_EQ(elsewhere.str(), "ARTIST\\OTHER\\01 SONG.MP3");
}

// A CD ID keeps at most 20 bytes, and never the first bytes of a UTF-8 character; a text that
// is not UTF-8 (the old platform's Windows-1252) is cut at the byte.
TEST(CdTextTest, CutsAtACharacter) {
    // Nineteen bytes leave room for one more and eighteen for two, so the characters added meet
    // the limit at different points. Eighteen and the three bytes of € make 21: a plain cut at 20
    // would keep two bytes of the character, so the text goes back to 18.
    const std::string nineteen(19, 'C'), eighteen(18, 'C');
    struct Case {
        std::string given, kept;
    } cases[] = {
        {nineteen + "\xC3\xA9", nineteen},                  // é of two bytes across the cut
        {eighteen + "\xE2\x82\xAC", eighteen},              // € of three
        {eighteen + "\xF0\x9F\x8E\xB5", eighteen},          // a note of four
        {eighteen + "\xC3\xA9", eighteen + "\xC3\xA9"},     // ends at the cut: whole
        {nineteen + "\xE9\xE9", nineteen + "\xE9"},         // Windows-1252 é
        {std::string(25, '\xC3'), std::string(20, '\xC3')}, // not UTF-8 either
    };
    for (const auto& c : cases) {
        CdText id;
        id.assign(c.given);
        EXPECT_EQ(id.view(), c.kept) << c.given;
    }
}

// IDs assigned on a few threads at once name one text each, the same on every thread.
TEST(CdTextTest, ThreadsAssigningAtOnceAgree) {
    constexpr int Threads = 4, Ids = 3000;
    // All elements exist before the threads start and each thread writes only to its own row, so
    // the rows need no lock and the threads meet only inside assign.
    std::vector<std::vector<CdText>> assigned(Threads, std::vector<CdText>(Ids));
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < Ids; ++i) {
                    // Odd threads walk the IDs downwards, so threads come upon the same text from
                    // both ends. Dividing by 3 gives 1000 different texts, each assigned three
                    // times in a row by each thread; index 7 gets THREADS2.
                    const int id = t % 2 ? Ids - 1 - i : i;
                    assigned[t][id].assign("THREADS" + std::to_string(id / 3));
                }
            });
    }
    for (int i = 0; i < Ids; ++i) {
        ASSERT_EQ(assigned[0][i].view(), "THREADS" + std::to_string(i / 3));
        // Comparing addresses and not characters proves there is one stored text for each ID. The
        // threads were joined at the end of the block above, so their rows can be read here.
        for (int t = 1; t < Threads; ++t)
            ASSERT_EQ(assigned[t][i].view().data(), assigned[0][i].view().data());
    }
}

TEST(SongFormsTest, NamesOfThePreviousTrackAreShared) {
    TSong first, second;
    ParseCatalogueLine(first, "CD1; 01:00; 1; Mira; Blue Hour; Rain; MIRA\\RAIN.MP3");
    const std::size_t before = TextPool().live();
    ParseCatalogueLine(second, "CD1; 02:00; 2; Mira; Red Hour; Snow; MIRA\\SNOW.MP3", &first);
    EXPECT_EQ(TextPool().live(), before + 3); // the album, the track and the file name
    EXPECT_EQ(second.Artist.view().data(), first.Artist.view().data());
    EXPECT_NE(second.Album.view().data(), first.Album.view().data());
    // The names and their separators take 22 characters, and 63 blanks fill them up to the 85 that
    // lie before the file name.
    EXPECT_EQ(CatalogueLine(second), "CD1       ; 02:00; 00000002; Mira; Red Hour; Snow; " +
                                         std::string(63, ' ') + "MIRA\\SNOW.MP3");
    // Assigning a new text gives up only this record's share, so the record that borrowed the name
    // keeps it.
    first.Artist = HeapText("Other");
    EXPECT_EQ(second.Artist.view(), "Mira");
}

TEST(SongFormsTest, CatalogueLineMatchesTheColumns) {
    const TSong song = MakeSong("Mira", "Blue Hour", "Rain Song", "MIRA\\BLUE\\RAIN.MP3");
    const std::string line = CatalogueLine(song);
    const std::string names = "Mira; Blue Hour; Rain Song; ";
    EXPECT_EQ(line, "CD017     ; 03:25; 04194304; " + names + std::string(85 - names.size(), ' ') +
                        "MIRA\\BLUE\\RAIN.MP3");
    // The CD ID padded to ten, the time and the eight-digit size take 12, 7 and 10 characters with
    // their separators; with the 85 for the names that makes 114 before the file name.
    EXPECT_EQ(line.find("MIRA"), 114u); // column 115
}

TEST(SongFormsTest, LongNamesNeverCutTheFileName) {
    // The names take 606 characters with their separators, far more than 85, so there is no
    // padding and the file name simply starts further right. Reading back must therefore go by
    // semicolons and not by columns.
    const TSong song =
        MakeSong(std::string(200, 'a'), std::string(200, 'b'), std::string(200, 'c'), "X\\Y.MP3");
    const std::string line = CatalogueLine(song);
    EXPECT_GT(line.size(), 255u);
    EXPECT_EQ(line.substr(line.size() - 7), "X\\Y.MP3");
    TSong back;
    EXPECT_EQ(ParseCatalogueLine(back, line), CatalogueFields);
    EXPECT_EQ(back.FileName.str(), "X\\Y.MP3");
    EXPECT_EQ(back.Track.view(), std::string(200, 'c'));
}

TEST(SongFormsTest, RowsTitleAndKeys) {
    const TSong song = MakeSong("Mira", " Blue Hour ", "Rain Song", "MIRA\\RAIN.MP3");
    EXPECT_EQ(CatalogueRow(song), "Mira\tBlue Hour - Rain Song\t03:25\tCD017");
    EXPECT_EQ(TrackTitle(song), "Blue Hour - Mira - Rain Song");
    EXPECT_EQ(TrackKey(song), "CD017\tMIRA\\RAIN.MP3");
    // A key is two parts of 40 characters: the artist, then album and track joined by a hyphen.
    // Unlike the rows, it keeps the blanks around the album: 11 characters, the hyphen and 9 for
    // the track make 21, padded with 19.
    const std::string key = NameKey(song);
    ASSERT_EQ(key.size(), 80u);
    EXPECT_EQ(key.substr(0, 40), "Mira" + std::string(36, ' '));
    EXPECT_EQ(key.substr(40), " Blue Hour -Rain Song" + std::string(19, ' '));

    // A blank album drops out together with its hyphen, whereas an empty artist still leaves its
    // tab, so the columns of the row stay in place.
    TSong numbered = MakeSong("", "  ", "Intro", "I.MP3");
    numbered.Number = 7;
    EXPECT_EQ(SelectionRow(numbered), "007\tIntro\t03:25\tCD017");
    EXPECT_EQ(CatalogueRow(numbered), "\tIntro\t03:25\tCD017");
    EXPECT_EQ(TrackTitle(TSong()), "");
}

TEST(ParseTest, ReadsBackWhatWasWritten) {
    const TSong song =
        MakeSong("  Mira", "", "Rain Song", "MIRA\\RAIN.MP3", "CD-ID-LONGER-THAN-10");
    TSong back;
    EXPECT_EQ(ParseCatalogueLine(back, CatalogueLine(song)), CatalogueFields);
    EXPECT_EQ(back.Artist.view(), "Mira");
    // Runs of semicolons count as one separator, so it is the blank written after each semicolon
    // that keeps an empty field in its place.
    EXPECT_EQ(back.Album.view(), " "); // an empty name reads back as one blank
    EXPECT_EQ(back.Track.view(), "Rain Song");
    EXPECT_EQ(back.FileName.str(), "MIRA\\RAIN.MP3");
    EXPECT_EQ(back.CDID.view(), "CD-ID-LONGER-THAN-10");
    EXPECT_EQ(back.PlayTime.view(), "03:25");
    EXPECT_EQ(back.Seconds, 205);
    EXPECT_EQ(back.Size, 4194304);
}

// Fields are taken by their number whatever the count, so an extra semicolon shifts those after
// it: with eight fields the seventh, C, becomes the file name. A missing field reads as one blank.
// "03:45" gives 3 * 60 + 45 = 225 seconds, but "3:45" gives 5, as the digits are taken by their
// position.
TEST(ParseTest, LinesWithoutSevenFieldsAreCountedAndTakenAsTheyAre) {
    struct Case {
        std::string line;
        int fields;
        std::string cd, time, artist, file;
        int seconds, size;
    } cases[] = {
        {"", 0, " ", " ", " ", " ", 0, 0},
        {"CD1; 3:45; 100; A;B;C", 6, "CD1", "3:45", "A", " ", 5, 100},
        {"CD1; 03:45; 100; A;x; B; C; F.MP3", 8, "CD1", "03:45", "A", "C", 225, 100},
        {"CD1;;03:45; 1; A; B; C", 6, "CD1", "03:45", "A", " ", 225, 1},
    };
    for (const auto& c : cases) {
        TSong song;
        EXPECT_EQ(ParseCatalogueLine(song, c.line), c.fields) << c.line;
        EXPECT_EQ(song.CDID.view(), c.cd) << c.line;
        EXPECT_EQ(song.PlayTime.view(), c.time) << c.line;
        EXPECT_EQ(song.Artist.view(), c.artist) << c.line;
        EXPECT_EQ(song.FileName.str(), c.file) << c.line;
        EXPECT_EQ(song.Seconds, c.seconds) << c.line;
        EXPECT_EQ(song.Size, c.size) << c.line;
    }
}

TEST(ParseTest, CutsFieldsToTheirWidthsAfterTrimming) {
    TSong song;
    // The album shows why trimming comes first: 21 blanks stand before its 250 letters, and a cut
    // to 255 made before trimming would leave only 234 of them.
    ParseCatalogueLine(song, "  " + std::string(30, 'C') + "; 123:456; 1; " +
                                 std::string(300, 'a') + "; " + std::string(20, ' ') +
                                 std::string(250, 'b') + "; c; f");
    EXPECT_EQ(song.CDID.view(), std::string(20, 'C'));
    EXPECT_EQ(song.PlayTime.view(), "123:4");
    EXPECT_EQ(song.Artist.view(), std::string(255, 'a'));
    EXPECT_EQ(song.Album.view(), std::string(250, 'b'));
}

// A line the program wrote reads back with the same fields, however long they are: the
// blanks that pad the names to their column never count against a name's width.
TEST(ParseTest, LongFieldsSurviveAWrittenLine) {
    // With names of one letter, 77 blanks stand between the last semicolon and the file name.
    // Counted towards its width of 255, they would leave 178 characters of the longest one.
    struct Case {
        std::string artist, album, track, file;
    } cases[] = {
        {"a", "b", "c", std::string(204, 'f')},
        {"a", "b", "c", std::string(255, 'f')},
        {std::string(255, 'a'), "b", "c", "F.MP3"},
        {"a", std::string(255, 'b'), std::string(255, 'c'), std::string(255, 'f')},
    };
    for (const auto& c : cases) {
        const TSong song = MakeSong(c.artist, c.album, c.track, c.file);
        TSong back;
        EXPECT_EQ(ParseCatalogueLine(back, CatalogueLine(song)), CatalogueFields);
        EXPECT_EQ(back.Artist.view(), c.artist);
        EXPECT_EQ(back.Album.view(), c.album);
        EXPECT_EQ(back.Track.view(), c.track);
        EXPECT_EQ(back.FileName.str(), c.file) << c.file.size() << " characters";
    }
}

// What StorableName makes of a name or CD ID, in whichever field it is stored, reads back from
// the written line as it was stored, with the line's other fields.
TEST(StorableNameTest, EveryFieldReadsBackAsStored) {
    // A semicolon would end the field early, and a quote that opens it, even after blanks, would
    // carry it across the semicolons that follow, so both are replaced. A line break becomes one
    // blank, whether it is one character or the pair \r\n.
    struct Case {
        std::string given, stored;
    } cases[] = {
        {"Earth; Wind", "Earth, Wind"},
        {"\"Heroes\"", "'Heroes\""},
        {"\"7", "'7"}, // unclosed: as a CD ID it took the whole line
        {"  \"CD 7", "  'CD 7"},
        {"say \"hi\"", "say \"hi\""}, // a quote inside opens nothing
        {"Live\nat Wembley", "Live at Wembley"},
        {"one\r\ntwo\rthree", "one two three"},
        {"tab\tbed", "tab bed"},
    };
    for (const auto& c : cases) {
        const std::string stored = StorableName(c.given);
        EXPECT_EQ(stored, c.stored);
        // Each record carries the text in a different field, with short known values in the
        // others, so a field that runs over or splits shows up in its neighbours.
        const TSong songs[] = {
            MakeSong(stored, "b", "c", "F.MP3", "CD1"), MakeSong("a", stored, "c", "F.MP3", "CD1"),
            MakeSong("a", "b", stored, "F.MP3", "CD1"), MakeSong("a", "b", "c", "F.MP3", stored)};
        for (const TSong& song : songs) {
            TSong back;
            EXPECT_EQ(ParseCatalogueLine(back, CatalogueLine(song)), CatalogueFields) << c.given;
            const std::string fields[] = {back.Artist.str(), back.Album.str(), back.Track.str(),
                                          back.CDID.str()};
            // Reading trims each field, so the blanks before 'CD 7 are not expected back.
            const std::string written[] = {TrimText(song.Artist.view()),
                                           TrimText(song.Album.view()), TrimText(song.Track.view()),
                                           TrimText(song.CDID.view())};
            for (int f = 0; f < 4; ++f)
                EXPECT_EQ(fields[f], written[f]) << c.given << " in field " << f;
            EXPECT_EQ(back.FileName.str(), "F.MP3") << c.given;
            EXPECT_EQ(back.Size, 4194304) << c.given;
        }
    }
}

TEST(SetPlayTimeTest, CutsToFiveCharacters) {
    TSong song;
    // 100 minutes give "100:00", which loses its last digit to the width of five; Seconds keeps
    // the exact value.
    SetPlayTime(song, 6000);
    EXPECT_EQ(song.PlayTime.view(), "100:0");
    EXPECT_EQ(song.Seconds, 6000);
    SetPlayTime(song, 59);
    EXPECT_EQ(song.PlayTime.view(), "00:59");
}

} // namespace
} // namespace kavro
