/*
 * Checks the texts that go with an audio CD copy, a shell script and a cue sheet, and the sector
 * arithmetic that decides whether the tracks fit a disc. Quoting is proved by handing the quoted
 * text to a real sh, since the script relies on it for each file name. The cue sheet has its own
 * rules for text, which replace or cut instead of quoting. Track lengths become a total in
 * sectors, and the warning is worded from such a total. The tests share no state and can run in
 * any order.
 */
#include "output/cue_sheet.h"
#include "output/disc_sectors.h"
#include "output/shell_batch.h"
#include "temp_folder.h"
#include "test_audio.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

using Texts = std::vector<std::string>;

// Single quotes switch off all shell expansion, but cannot hold a single quote themselves. Each
// one therefore closes the string, adds an escaped quote and opens it again: It's becomes
// 'It'\''s'.
TEST(ShellQuoted, ShGivesBackEveryByte) {
    EXPECT_EQ(ShellQuoted(""), "''");
    EXPECT_EQ(ShellQuoted("One Two.mp3"), "'One Two.mp3'");
    EXPECT_EQ(ShellQuoted("It's"), "'It'\\''s'");
    const TempFolder folder;
    for (const std::string text :
         {"It's \"$(touch pwned)\"; ls", "`id` $HOME ${PATH} \\n \\\\ * ? ~ [a]", "-n", "''",
          "line\nbreak\ttab", "caf\xc3\xa9 \xe9", "a'b'c'"}) {
        const std::string out = folder.file("out");
        // With the format '%s', printf adds no line end and does not interpret the argument, so
        // "-n" and backslashes must come back unchanged too.
        ASSERT_EQ(test::run_program({"sh", "-c", "printf '%s' " + ShellQuoted(text)}, out), 0);
        EXPECT_EQ(TempFolder::read(out), text);
    }
    // The shell inherits the test's working folder, so a substitution that had been run would have
    // left its file here.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(ShellBatchText, ConvertsEveryRowInOrderThenTellsHowToBurn) {
    // Numbers are padded to two digits and simply grow longer from 100 on.
    EXPECT_EQ(SongFileName(1), "song01.wav");
    EXPECT_EQ(SongFileName(100), "song100.wav");
    // The first and last rows are the same file, and each still gets a WAV of its own, as the
    // numbering goes by row.
    const Texts names = {"One Two.mp3", "It's \"$(touch pwned)\"; ls.mp3", "One Two.mp3"};
    // The cue name is quoted twice, once as cdrdao's argument and again as part of printf's, hence
    // the long run of quotes around 99. $PWD stands in double quotes so that it is filled in when
    // the script runs.
    EXPECT_EQ(ShellBatchText(names, "Best of '99.cue", "/opt/Kavro's/"),
              "#!/bin/sh\n"
              "# Converts the MP3 files of this folder into the WAV files of an audio CD.\n"
              "set -e\n"
              "cd -- \"$(dirname -- \"$0\")\"\n"
              "PATH=\"$PATH\":'/opt/Kavro'\\''s/'\n"
              "echo 'song01.wav (1 of 3)'\n"
              "kavro-conv -- 'One Two.mp3' song01.wav\n"
              "echo 'song02.wav (2 of 3)'\n"
              "kavro-conv -- 'It'\\''s \"$(touch pwned)\"; ls.mp3' song02.wav\n"
              "echo 'song03.wav (3 of 3)'\n"
              "kavro-conv -- 'One Two.mp3' song03.wav\n"
              "printf '%s\\n' \"Done. To burn the CD, in $PWD: \"'cdrdao write '\\''Best of "
              "'\\''\\'\\'''\\''99.cue'\\'' (or: wodim -dao -audio song01.wav song02.wav "
              "song03.wav)'\n");
    // An empty program folder leaves out the PATH line, and no rows leave out the conversions and
    // the WAV names.
    EXPECT_EQ(ShellBatchText({}, "x.cue", ""),
              "#!/bin/sh\n"
              "# Converts the MP3 files of this folder into the WAV files of an audio CD.\n"
              "set -e\n"
              "cd -- \"$(dirname -- \"$0\")\"\n"
              "printf '%s\\n' \"Done. To burn the CD, in $PWD: \"'cdrdao write '\\''x.cue'\\'' "
              "(or: wodim -dao -audio)'\n");
}

TEST(CueText, WhatACueSheetCanHoldBetweenItsQuotes) {
    // The limit is 80 bytes, not characters. Here the two bytes of é would be the 80th and 81st,
    // so the cut falls back to 79; after 78 letters they end exactly at 80 and stay.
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
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CueText(text), expected) << text;
}

TEST(CueSheetText, OneFileAndTrackPerRowWithItsNames) {
    // The empty artist of the second row gives no PERFORMER line at all, not an empty one.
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

TEST(DiscSectors, TracksInWholeSectorsAfterThePregap) {
    EXPECT_EQ(SectorFrames, 588);
    EXPECT_EQ(CdSectors, 333000);
    // A started sector counts as a whole one: 589 frames need 2. Other rates are converted first:
    // 640 frames at 48000 are exactly 588 at 44100, one sector, and 641 spill into a second.
    const std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> cases = {
        {0, 44100, 0}, {1, 44100, 1},   {588, 44100, 1}, {589, 44100, 2}, {22050, 22050, 75},
        {1, 48000, 1}, {640, 48000, 1}, {641, 48000, 2}, {3, 1, 225},
    };
    for (const auto& [frames, rate, sectors] : cases)
        EXPECT_EQ(SectorsOf(frames, rate), sectors) << frames << " at " << rate;
    EXPECT_EQ(DiscSectors({}), 150);
    // The lengths are in seconds: 4438 * 75 = 332850, and the pregap's 150 sectors bring it to the
    // limit exactly.
    EXPECT_EQ(DiscSectors({4438}), 333000); // 74 minutes with the pregap
    // Zero and negative lengths add nothing; taking the -5 off would give 332625.
    EXPECT_EQ(DiscSectors({4000, 438, 0, -5}), 333000);
}

TEST(OverlongDiscWarning, OnlyPastSeventyFourMinutesNamingTheExcess) {
    // A disc filled to the limit is fine. Beyond it the excess is rounded up to hundredths, so one
    // sector, 0.0133 s, reads .02. The last case is 75 * 61 + 1 = 4576 sectors, or 1:01.02.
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
