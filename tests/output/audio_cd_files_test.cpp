#include "output/cue_sheet.h"
#include "output/disc_sectors.h"
#include "output/shell_batch.h"
#include "output/toc_file.h"
#include "temp_folder.h"
#include "test_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace kavro {
namespace {

using Texts = std::vector<std::string>;

TEST(ShellQuoted, ShGivesBackEveryByte) {
    // An empty text still needs its pair of quotes, or the argument would vanish from the command
    // line.
    EXPECT_EQ(ShellQuoted(""), "''");
    EXPECT_EQ(ShellQuoted("One Two.mp3"), "'One Two.mp3'");
    // No escape works inside single quotes, so an apostrophe closes them, adds an escaped
    // apostrophe and opens them again: It's becomes 'It'\''s'.
    EXPECT_EQ(ShellQuoted("It's"), "'It'\\''s'");
    const TempFolder folder;
    // Command substitutions, variables, globs, a text like an option, line breaks and a byte that
    // is not valid UTF-8: inside the quotes all of them must stay plain data.
    for (const std::string text :
         {"It's \"$(touch pwned)\"; ls", "`id` $HOME ${PATH} \\n \\\\ * ? ~ [a]", "-n", "''",
          "line\nbreak\ttab", "caf\xc3\xa9 \xe9", "a'b'c'"}) {
        const std::string out = folder.file("out");
        // printf '%s' writes its argument unchanged and adds no line break, so the output can be
        // compared byte for byte; echo might take -n as an option or interpret backslashes.
        ASSERT_EQ(test::run_program({"sh", "-c", "printf '%s' " + ShellQuoted(text)}, out), 0);
        EXPECT_EQ(TempFolder::read(out), text);
    }
    // A substitution carried out by the shell instead of quoted would have left this file in the
    // working folder.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(ShellBatchText, ConvertsEveryRowOnEveryCoreThenTellsHowToBurn) {
    // The number is padded to two digits but not cut to them, so row 100 gets a third digit.
    EXPECT_EQ(SongFileName(1), "song01.wav");
    EXPECT_EQ(SongFileName(100), "song100.wav");
    const Texts names = {"One Two.mp3", "It's \"$(touch pwned)\"; ls.mp3", "One Two.mp3"};
    // Each row reaches xargs as three NUL-ended fields: number, name and song, so no character in
    // a name can split it. The extra sh after the command fills $0, which makes the fields $1 to
    // $3. Exit status 255 is the one that makes xargs start nothing more, and the pipeline's
    // status is that of xargs, which the if tests. The same name in rows 1 and 3 is converted
    // twice, to song01.wav and song03.wav. In the last line only $PWD is in double quotes, so it
    // alone expands when the script runs.
    EXPECT_EQ(ShellBatchText({names, 2, "Best of '99.toc", "/opt/Kavro's/", -16.0}),
              "#!/bin/sh\n"
              "# Converts the MP3 files of this folder into the WAV files of an audio CD, as "
              "many at\n"
              "# a time as the machine has cores.\n"
              "set -e\n"
              "cd -- \"$(dirname -- \"$0\")\"\n"
              "PATH=\"$PATH\":'/opt/Kavro'\\''s/'\n"
              "cores=$(nproc 2>/dev/null) || cores=1\n"
              "if ! printf '%s\\0' \\\n"
              "    1 'One Two.mp3' song01.wav \\\n"
              "    2 'It'\\''s \"$(touch pwned)\"; ls.mp3' song02.wav \\\n"
              "    3 'One Two.mp3' song03.wav \\\n"
              "    | xargs -0 -n 3 -P \"$cores\" sh -c 'echo \"$3 ($1 of 3)\"; kavro-conv "
              "--loudness=-16 -- \"$2\" \"$3\" || exit 255' sh\n"
              "then\n"
              "    echo 'A file could not be converted: the CD is not ready.' >&2\n"
              "    exit 1\n"
              "fi\n"
              "printf '%s\\n' \"Done. To burn the CD with its titles, in $PWD: \"'cdrdao write "
              "'\\''Best of '\\''\\'\\'''\\''99.toc'\\'' (or, without them: wodim -dao -audio "
              "song01.wav song02.wav)'\n");
    // No rows, nothing to convert; no converter folder, the PATH as it is.
    EXPECT_EQ(ShellBatchText({{}, 0, "x.toc", "", std::nullopt}),
              "#!/bin/sh\n"
              "# Converts the MP3 files of this folder into the WAV files of an audio CD, as "
              "many at\n"
              "# a time as the machine has cores.\n"
              "set -e\n"
              "cd -- \"$(dirname -- \"$0\")\"\n"
              "printf '%s\\n' \"Done. To burn the CD with its titles, in $PWD: \"'cdrdao write "
              "'\\''x.toc'\\'' (or, without them: wodim -dao -audio)'\n");
    // Without a loudness the option is left out altogether: the searched text has -- directly
    // after the program's name.
    const std::string plain = ShellBatchText({{"a.mp3"}, 1, "x.toc", "", std::nullopt});
    EXPECT_NE(plain.find("; kavro-conv -- \"$2\" \"$3\" || exit 255' sh\n"), std::string::npos)
        << plain;
}

// The shell batch run with a stand-in for kavro-conv that takes a second a file and notes when
// it starts and ends, and a stand-in for nproc that says how many cores there are.
class ShellBatchRun : public ::testing::Test {
protected:
    ShellBatchRun() {
        write("bin/kavro-conv", "#!/bin/sh\n"
                                "echo \"start $(date +%s.%N) $*\" >> \"$KAVRO_LOG\"\n"
                                "sleep 1\n"
                                "for last; do :; done\n"
                                "case \"$*\" in *fails*) echo 'kavro-conv: fails.mp3: holds no "
                                "MPEG audio' >&2; exit 1;; esac\n"
                                "echo \"end $(date +%s.%N)\" >> \"$KAVRO_LOG\"\n"
                                "echo wav > \"$last\"\n");
    }
    void write(const std::string& name, const std::string& text) {
        folder.write(name, text);
        std::filesystem::permissions(folder.file(name), std::filesystem::perms::owner_all);
    }
    // Runs the batch of these copies with cores cores; answers its status.
    int run(const Texts& names, int cores, std::optional<double> loudness = std::nullopt) {
        // Written anew for each run, so one test can try several core counts.
        write("bin/nproc", "#!/bin/sh\necho " + std::to_string(cores) + "\n");
        write("cd/mix.sh", ShellBatchText({names, names.size(), "mix.toc", "", loudness}));
        const std::string path = std::getenv("PATH");
        setenv("PATH", (folder.file("bin") + ":" + path).c_str(), 1);
        setenv("KAVRO_LOG", log.c_str(), 1);
        const auto start = std::chrono::steady_clock::now();
        const int status = test::run_program({"sh", folder.file("cd/mix.sh")}, out, err);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The environment belongs to the whole test process, so the PATH is put back before the
        // next run or test.
        setenv("PATH", path.c_str(), 1);
        return status;
    }
    // The most conversions that ran at one time, and the calls' arguments.
    int mostAtOnce() const {
        // Walks the log in the order it was written, adding one for a start and taking one off for
        // an end: start, start, end, start, end, end peaks at 2. A failed call logs no end and
        // would go on counting as running.
        int running = 0, most = 0;
        std::istringstream lines(TempFolder::read(log));
        for (std::string line; std::getline(lines, line);) {
            running += line.starts_with("start ") ? 1 : -1;
            most = std::max(most, running);
        }
        return most;
    }
    Texts calls() const {
        Texts arguments;
        std::istringstream lines(TempFolder::read(log));
        // The search begins at 6, just past "start ", and so finds the blank after the time:
        // "start 12.5 -- a.mp3 song01.wav" gives "-- a.mp3 song01.wav".
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("start "))
                arguments.push_back(line.substr(line.find(' ', 6) + 1));
        // Parallel calls log in no fixed order; sorting makes the list comparable.
        std::sort(arguments.begin(), arguments.end());
        return arguments;
    }

    // Must stay ahead of the paths below: members are initialised in the order of their
    // declaration, and the paths are made from this folder.
    TempFolder folder;
    const std::string log = folder.file("log"), out = folder.file("out"), err = folder.file("err");
    double seconds = 0;
};

TEST_F(ShellBatchRun, ConvertsAsManyAtATimeAsThereAreCores) {
    const Texts four = {"a.mp3", "It's b.mp3", "c.mp3", "d.mp3"};
    ASSERT_EQ(run(four, 1), 0) << TempFolder::read(err);
    EXPECT_EQ(mostAtOnce(), 1);
    const double oneAfterAnother = seconds; // about 4 s
    std::filesystem::remove(log);
    ASSERT_EQ(run(four, 4), 0) << TempFolder::read(err);
    EXPECT_EQ(mostAtOnce(), 4);
    // All at once they take about a quarter: well under 2.5 s of the 4 s one after another.
    EXPECT_LT(seconds, oneAfterAnother * 2.5 / 4) << seconds << " s against " << oneAfterAnother;
    EXPECT_EQ(calls(), (Texts{"-- It's b.mp3 song02.wav", "-- a.mp3 song01.wav",
                              "-- c.mp3 song03.wav", "-- d.mp3 song04.wav"}));
    std::string progress = TempFolder::read(out);
    EXPECT_NE(progress.find("Done. To burn the CD with its titles"), std::string::npos);
    // Leaves only the progress lines, which four parallel conversions may print in any order and
    // which are therefore sorted before the comparison.
    progress.resize(progress.find("Done."));
    std::istringstream lines(progress);
    Texts told;
    for (std::string line; std::getline(lines, line);)
        told.push_back(line);
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (Texts{"song01.wav (1 of 4)", "song02.wav (2 of 4)", "song03.wav (3 of 4)",
                           "song04.wav (4 of 4)"}));
    // The songs land beside the script, not in the folder the test was started from, because the
    // script first changes to its own folder.
    for (const char* song : {"song01.wav", "song02.wav", "song03.wav", "song04.wav"})
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "cd" / song)) << song;

    std::filesystem::remove(log);
    ASSERT_EQ(run(four, 2, -16.0), 0) << TempFolder::read(err);
    EXPECT_EQ(mostAtOnce(), 2);
    EXPECT_EQ(
        calls(),
        (Texts{"--loudness=-16 -- It's b.mp3 song02.wav", "--loudness=-16 -- a.mp3 song01.wav",
               "--loudness=-16 -- c.mp3 song03.wav", "--loudness=-16 -- d.mp3 song04.wav"}));
}

TEST_F(ShellBatchRun, AFailedConversionStopsItWithAMessage) {
    // With one core the order is fixed: a.mp3 is converted, fails.mp3 stops xargs, and the last
    // two are never started. The script turns the failure into its own status 1.
    ASSERT_EQ(run({"a.mp3", "fails.mp3", "c.mp3", "d.mp3"}, 1), 1);
    EXPECT_EQ(TempFolder::read(err), "kavro-conv: fails.mp3: holds no MPEG audio\n"
                                     "xargs: sh: exited with status 255; aborting\n"
                                     "A file could not be converted: the CD is not ready.\n");
    // The progress line is printed before its conversion starts, so the failing song is listed
    // too, while the closing "Done." is absent.
    EXPECT_EQ(TempFolder::read(out), "song01.wav (1 of 4)\nsong02.wav (2 of 4)\n");
    EXPECT_EQ(calls(), (Texts{"-- a.mp3 song01.wav", "-- fails.mp3 song02.wav"}));
}

TEST(CueText, WhatACueSheetCanHoldBetweenItsQuotes) {
    // 79 letters and a two-byte é make 81 bytes, one over the limit of 80. The cut must fall
    // before the é, leaving 79 bytes, and not between its two bytes.
    const std::string utf8Cut = std::string(79, 'a') + "\xc3\xa9" + "z";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Plain Name", "Plain Name"},
        {"Say \"Hi\"", "Say 'Hi'"},
        {"tab\there\r\nnext", "tab here  next"},
        {"  blanks around  ", "blanks around"},
        {"", ""},
        {"   ", ""},
        {std::string(100, 'x'), std::string(80, 'x')},
        {utf8Cut, std::string(79, 'a')},                                        // é would be split
        {std::string(78, 'a') + "\xc3\xa9", std::string(78, 'a') + "\xc3\xa9"}, // fits whole
        {"caf\xe9 \xab\xbb", "caf\xe9 \xab\xbb"}, // Windows-1252 stays
    };
    // Double quotes turn into apostrophes, and each control character becomes one blank, so \r\n
    // gives two. Blanks at the ends go, which leaves nothing of a text of blanks.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CueText(text), expected) << text;
}

TEST(CueSheetText, OneFileAndTrackPerRowWithItsNames) {
    // The pairs hold the performer first, then the title. An empty performer drops the PERFORMER
    // line, and a repeated row gets a file and track number of its own. Every index is zero
    // because each track starts its own file.
    EXPECT_EQ(CueSheetText("Best \"of\"", {{"Bob \"The Cat\"", "It's; $(x)"},
                                           {"", "Alone"},
                                           {"Bob \"The Cat\"", "It's; $(x)"}}),
              "TITLE \"Best 'of'\"\n"
              "FILE \"song01.wav\" WAVE\n"
              "  TRACK 01 AUDIO\n"
              "    TITLE \"It's; $(x)\"\n"
              "    PERFORMER \"Bob 'The Cat'\"\n"
              "    INDEX 01 00:00:00\n"
              "FILE \"song02.wav\" WAVE\n"
              "  TRACK 02 AUDIO\n"
              "    TITLE \"Alone\"\n"
              "    INDEX 01 00:00:00\n"
              "FILE \"song03.wav\" WAVE\n"
              "  TRACK 03 AUDIO\n"
              "    TITLE \"It's; $(x)\"\n"
              "    PERFORMER \"Bob 'The Cat'\"\n"
              "    INDEX 01 00:00:00\n");
    EXPECT_EQ(CueSheetText("", {}), "");
}

TEST(CdTextLatin1, NamesInTheCharacterSetCarStereosShow) {
    // Double quotes survive here, unlike in CueText, because TocFileText escapes them. Typographic
    // signs get plain equivalents, and a character with none becomes one question mark however
    // many bytes it had: the four-byte note gives a single "?".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Plain Name", "Plain Name"},
        {"Caf\xc3\xa9 \xc3\x9f \xc2\xbd", "Caf\xe9 \xdf \xbd"}, // UTF-8 in Latin-1
        {"caf\xe9 \x93Hi\x94 \x96 \x80", "caf\xe9 \"Hi\" - ?"}, // Windows-1252
        {"\xe2\x80\x9cSay\xe2\x80\x9d \xe2\x80\x94 it\xe2\x80\x99s\xe2\x80\xa6",
         "\"Say\" - it's..."},
        {"\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xb5", "?? ?"}, // past Latin-1
        {"tab\there\r\nnext\x7f", "tab here  next"},           // controls
        {"  blanks  ", "blanks"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CdTextLatin1(text), expected) << text;
}

TEST(FitCdText, EachNameAtMostEightyAndAllWithinABlocksPacks) {
    // The fields are shortened in place. The second performer has 81 letters and a blank, and ends
    // as 80 letters.
    std::vector<CueTrack> fields = {{"P", std::string(90, 'x')}, {std::string(81, 'p') + " ", "t"}};
    FitCdText(fields);
    EXPECT_EQ(fields[0].title, std::string(80, 'x'));
    EXPECT_EQ(fields[1].performer, std::string(80, 'p'));
    EXPECT_EQ(fields[1].title, "t");

    // A disc and 99 tracks of long names pass the 252 packs of 12 bytes: the longest names
    // are cut, the short ones stay whole.
    std::vector<CueTrack> full(100, {std::string(40, 'p'), std::string(60, 't')});
    // Uncut, the titles take 99 * 61 + 5 = 6044 bytes or 504 packs and the performers 99 * 41 + 6
    // = 4065 bytes or 339 packs, far above 252.
    full[5] = {"Short", "Name"};
    FitCdText(full);
    std::size_t titleBytes = 0, performerBytes = 0;
    for (const CueTrack& field : full) {
        // The extra byte is the zero that ends each text.
        titleBytes += field.title.size() + 1;
        performerBytes += field.performer.size() + 1;
    }
    // Titles and performers are rounded up to whole packs separately. One limit of 14 bytes for
    // both gives 125 + 125 = 250 packs; 15 bytes would give 133 + 133 = 266.
    EXPECT_LE((titleBytes + 11) / 12 + (performerBytes + 11) / 12, 252u);
    EXPECT_GE((titleBytes + 11) / 12 + (performerBytes + 11) / 12, 240u); // not cut needlessly
    EXPECT_EQ(full[5].performer, "Short");
    EXPECT_EQ(full[5].title, "Name");
    // Both kinds are cut to one common length, although the titles were 20 bytes longer.
    EXPECT_EQ(full[0].title.size(), full[0].performer.size());
}

TEST(TocFileText, CdTextForTheDiscAndEveryTrackQuotedAsTheFormatWants) {
    // The part before the x's is 19 bytes long, so 61 of the 80 x's remain. The cut comes before
    // the escaping: added backslashes do not count towards the 80.
    const std::string title = "Best \"of\" C:\\Music\\" + std::string(80, 'x');
    // Quotes and backslashes get a backslash, and Latin-1 bytes above ASCII are written in octal:
    // é is \351, ç is \347. Empty names are still written for a track. The performers differ, so
    // the disc's is "Various".
    EXPECT_EQ(TocFileText(title, {{"Bob \"The Cat\"", "It's; $(x) \\n"},
                                  {"", "Caf\xc3\xa9 \xe2\x80\x93 Fa\xc3\xa7"
                                       "ade"},
                                  {"Bob \"The Cat\"", "  "}}),
              "CD_DA\n"
              "CD_TEXT {\n"
              "  LANGUAGE_MAP {\n"
              "    0 : EN\n"
              "  }\n"
              "  LANGUAGE 0 {\n"
              "    TITLE \"Best \\\"of\\\" C:\\\\Music\\\\" +
                  std::string(80 - 19, 'x') +
                  "\"\n"
                  "    PERFORMER \"Various\"\n"
                  "  }\n"
                  "}\n"
                  "\n"
                  "TRACK AUDIO\n"
                  "CD_TEXT {\n"
                  "  LANGUAGE 0 {\n"
                  "    TITLE \"It's; $(x) \\\\n\"\n"
                  "    PERFORMER \"Bob \\\"The Cat\\\"\"\n"
                  "  }\n"
                  "}\n"
                  "FILE \"song01.wav\" 0\n"
                  "\n"
                  "TRACK AUDIO\n"
                  "CD_TEXT {\n"
                  "  LANGUAGE 0 {\n"
                  "    TITLE \"Caf\\351 - Fa\\347ade\"\n"
                  "    PERFORMER \"\"\n"
                  "  }\n"
                  "}\n"
                  "FILE \"song02.wav\" 0\n"
                  "\n"
                  "TRACK AUDIO\n"
                  "CD_TEXT {\n"
                  "  LANGUAGE 0 {\n"
                  "    TITLE \"\"\n"
                  "    PERFORMER \"Bob \\\"The Cat\\\"\"\n"
                  "  }\n"
                  "}\n"
                  "FILE \"song03.wav\" 0\n");
    // One performer on every track is the disc's.
    const std::string one = TocFileText("Solo", {{"Ann", "A"}, {"Ann", "B"}});
    EXPECT_NE(one.find("    TITLE \"Solo\"\n    PERFORMER \"Ann\"\n  }\n}\n"), std::string::npos)
        << one;
}

TEST(DiscSectors, TracksInWholeSectorsAfterThePregap) {
    // 588 is 44100 / 75, the frames in one sector, and 333000 is 74 * 60 * 75.
    EXPECT_EQ(SectorFrames, 588);
    EXPECT_EQ(CdSectors, 333000);
    // Frames, rate and expected sectors; a begun sector counts as whole. At 48000 a sector is 640
    // frames, so 641 need two.
    const std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> cases = {
        {0, 44100, 0}, {1, 44100, 1},   {588, 44100, 1}, {589, 44100, 2}, {22050, 22050, 75},
        {1, 48000, 1}, {640, 48000, 1}, {641, 48000, 2}, {3, 1, 225},
    };
    for (const auto& [frames, rate, sectors] : cases)
        EXPECT_EQ(SectorsOf(frames, rate), sectors) << frames << " at " << rate;
    // An empty disc still has the two-second pregap, 2 * 75 sectors.
    EXPECT_EQ(DiscSectors({}), 150);
    // 4438 * 75 = 332850, and the pregap brings it to 333000.
    EXPECT_EQ(DiscSectors({4438}), 333000); // 74 minutes with the pregap
    // Zero and negative lengths add nothing and take nothing away.
    EXPECT_EQ(DiscSectors({4000, 438, 0, -5}), 333000);
}

TEST(OverlongDiscWarning, OnlyPastSeventyFourMinutesNamingTheExcess) {
    // A disc filled exactly draws no warning. The excess is shown in hundredths of a second,
    // rounded up: one sector is 0.0133 s and reads 0.02. 4576 sectors are 61 s and one sector,
    // hence 1:01.02.
    const std::vector<std::pair<std::int64_t, std::optional<std::string>>> cases = {
        {150, std::nullopt},
        {332999, std::nullopt},
        {333000, std::nullopt},
        {333001, "The selection is 0:00.02 longer than a 74-minute audio CD holds (1 sector of "
                 "1/75 s too many). Copy it anyway?"},
        {333075, "The selection is 0:01.00 longer than a 74-minute audio CD holds (75 sectors of "
                 "1/75 s too many). Copy it anyway?"},
        {333000 + 75 * 61 + 1, "The selection is 1:01.02 longer than a 74-minute audio CD holds "
                               "(4576 sectors of 1/75 s too many). Copy it anyway?"},
    };
    for (const auto& [sectors, warning] : cases)
        EXPECT_EQ(OverlongDiscWarning(sectors), warning) << sectors;
}

} // namespace
} // namespace kavro
