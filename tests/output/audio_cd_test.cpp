/*
 * Runs the copying of a selection to disk from the catalogue to the finished folder, with scripted
 * dialogs in place of the user. AudioCdTest keeps the contents of its CDs in memory and puts them
 * into a drive folder when a dialog's text names one, so copying goes through the same change of
 * discs as in use. The first test makes real MP3 files, runs the script left in the target folder,
 * and compares the songs with what cdrdao reads from the sheet. The second needs only catalogue
 * entries with chosen lengths, as it is about the question asked when a selection is too long. The
 * names and answers for the dialogs have to be set before CopySelectionToDisk is called.
 */
#include "catalog/core/text.h"
#include "output/copy_to_disk.h"
#include "output/shell_batch.h"
#include "state_fixture.h"
#include "temp_folder.h"
#include "test_audio.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <sys/stat.h>

namespace kavro {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// A set, because a folder is listed in no particular order. Comparing all the names also catches a
// file that should not be there.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Two CDs of lame-made files with names a shell would misread, and a folder to copy them into.
class AudioCdTest : public StateTest {
protected:
    // The drive is emptied at every message and refilled only with the CD named in it as "(cd B)",
    // so files of two CDs are never in it together. The closing bracket in the search keeps one id
    // from matching a longer one that starts with it.
    AudioCdTest() {
        fs::create_directories(drive);
        fs::create_directories(target);
        state.settings.SourcePaths[1] = drive.string() + "/";
        state.settings.SourcePathCount = 1;
        dialogs.onMessageDialog = [this](const std::string& text) {
            fs::remove_all(drive);
            for (const auto& [cdid, files] : cds)
                if (text.find("(cd " + cdid + ")") != std::string::npos)
                    for (const auto& [name, contents] : files)
                        folder.write("drive/" + name, contents);
        };
    }
    // Makes an MP3, keeps its bytes as a file of that CD and enters it in the catalogue. The
    // ASSERTs leave only this helper, not the test that called it.
    void track(const std::string& cdid, const std::string& file, const test::Mp3Kind& kind,
               double seconds, const std::string& artist, const std::string& title) {
        const std::string made = folder.file("made.mp3");
        ASSERT_TRUE(test::make_mp3(kind, seconds, made));
        // Read at once, since the next call writes over made.mp3.
        cds[cdid][file] = TempFolder::read(made);
        const std::optional<test::Pcm> decoded = test::full_decode(made);
        ASSERT_TRUE(decoded);
        // Converted to frames at 44,100 Hz, the rate of an audio CD, rounding down: 48000 samples
        // at 48000 Hz become 44100.
        frames.push_back(decoded->samples() * 44100 / decoded->rate);
        std::string internal = file;
        // The catalogue gets the path with backslashes, while the drive folder keeps it with
        // slashes.
        std::replace(internal.begin(), internal.end(), '/', '\\');
        addTrack(cdid, internal, artist, title, static_cast<int>(seconds),
                 static_cast<int>(cds[cdid][file].size()));
    }

    // Stays ahead of the two paths, which are built from it as the members are initialised.
    TempFolder folder;
    const fs::path drive = folder.path() / "drive";
    // The apostrophe puts the quoting of the folder and of the files named after it to the test.
    const fs::path target = folder.path() / "Best of '99";
    // CD id, then file name, then the file's bytes.
    std::map<std::string, std::map<std::string, std::string>> cds;
    std::vector<std::int64_t> frames; // each catalogue track's play time at 44,100 Hz
};

TEST_F(AudioCdTest, ShellBatchMakesTheSongsAndTheCueSheetDescribesThem) {
    const test::Mp3Kind cd{"cd", {"-b", "128"}};
    // A second sampling rate, so that one of the songs has to be resampled for the CD.
    const test::Mp3Kind dat{"dat", {"--resample", "48", "-b", "160"}, 48000};
    track("B", "Rock/It's \"$(touch pwned)\".mp3", cd, 4.3, "Bob \"The Cat\"", "It's; $(x)");
    track("A", "Semi; colon `touch pwned`.mp3", dat, 5.1, "Ann", "Blank name");
    // The first track is chosen twice: it must give two songs but only one copied file.
    selectRows({0, 1, 0});
    const std::string batch = (target / "Best of '99.bat").string();
    dialogs.names = {batch};
    // One answer for each of the two CDs asked for; by then the message has already filled the
    // drive.
    dialogs.answers = {ResultRetry, ResultRetry};
    CopySelectionToDisk(state, dialogs);
    ASSERT_EQ(dialogs.asked.back().text, "Files copied to " + target.string() + "/");

    // A copy's name holds no double quote, which would end the old batch's quoting.
    const std::string a = "It's _$(touch pwned)_.mp3", b = "Semi; colon `touch pwned`.mp3";
    // The copies lie directly in the target, without the Rock folder of the first track. The lines
    // end in \r\n, as usual for a Windows batch.
    EXPECT_EQ(TempFolder::read(batch), "call conv \"" + a + "\" song01.wav\r\ncall conv \"" + b +
                                           "\" song02.wav\r\ncall conv \"" + a +
                                           "\" song03.wav\r\n");
    const std::string script = (target / "Best of '99.sh").string();
    EXPECT_EQ(TempFolder::read(script),
              "#!/bin/sh\n"
              "# Converts the MP3 files of this folder into the WAV files of an audio CD.\n"
              "set -e\n"
              "cd -- \"$(dirname -- \"$0\")\"\n"
              "PATH=\"$PATH\":" +
                  ShellQuoted(ProgramFolder()) +
                  "\n"
                  "echo 'song01.wav (1 of 3)'\n"
                  "kavro-conv -- 'It'\\''s _$(touch pwned)_.mp3' song01.wav\n"
                  "echo 'song02.wav (2 of 3)'\n"
                  "kavro-conv -- 'Semi; colon `touch pwned`.mp3' song02.wav\n"
                  "echo 'song03.wav (3 of 3)'\n"
                  "kavro-conv -- 'It'\\''s _$(touch pwned)_.mp3' song03.wav\n"
                  "printf '%s\\n' \"Done. To burn the CD, in $PWD: \"'cdrdao write "
                  "'\\''Best of '\\''\\'\\'''\\''99.cue'\\'' (or: wodim -dao -audio song01.wav "
                  "song02.wav song03.wav)'\n");
    struct stat mode {};
    ASSERT_EQ(::stat(script.c_str(), &mode), 0);
    // Compared with the full mask, so that owner, group and others must all be allowed to run it;
    // a plain test for non-zero would pass with one of them.
    EXPECT_EQ(mode.st_mode & 0111, 0111u);
    const std::string cue = (target / "Best of '99.cue").string();
    EXPECT_EQ(TempFolder::read(cue), "TITLE \"Best of '99\"\n"
                                     "FILE \"song01.wav\" WAVE\n"
                                     "  TRACK 01 AUDIO\n"
                                     "    TITLE \"It's; $(x)\"\n"
                                     "    PERFORMER \"Bob 'The Cat'\"\n"
                                     "    INDEX 01 00:00:00\n"
                                     "FILE \"song02.wav\" WAVE\n"
                                     "  TRACK 02 AUDIO\n"
                                     "    TITLE \"Blank name\"\n"
                                     "    PERFORMER \"Ann\"\n"
                                     "    INDEX 01 00:00:00\n"
                                     "FILE \"song03.wav\" WAVE\n"
                                     "  TRACK 03 AUDIO\n"
                                     "    TITLE \"It's; $(x)\"\n"
                                     "    PERFORMER \"Bob 'The Cat'\"\n"
                                     "    INDEX 01 00:00:00\n");

    // Run from elsewhere, with no kavro-conv on the PATH but the one beside the program.
    const std::string path = std::getenv("PATH");
    setenv("PATH", "/usr/bin:/bin", 1);
    const std::string out = folder.file("out.txt"), err = folder.file("err.txt");
    const int status = test::run_program({"sh", script}, out, err);
    // Put back before the ASSERT, which would leave the test at once and the short PATH with it.
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(status, 0) << TempFolder::read(err);
    EXPECT_EQ(TempFolder::read(err), "");
    EXPECT_EQ(TempFolder::read(out),
              "song01.wav (1 of 3)\nsong02.wav (2 of 3)\nsong03.wav (3 of 3)\n"
              "Done. To burn the CD, in " +
                  target.string() +
                  ": cdrdao write 'Best of '\\''99.cue' (or: wodim -dao "
                  "-audio song01.wav song02.wav song03.wav)\n");
    // The song chosen twice is there once as an MP3 and twice as a WAV.
    EXPECT_EQ(Entries(target),
              (std::set<std::string>{a, b, "Best of '99.bat", "Best of '99.sh", "Best of '99.cue",
                                     "song01.wav", "song02.wav", "song03.wav"}));
    // Looks in the working folder and in the temporary one; the comparison above covers the
    // target.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(folder.path() / "pwned"));

    // The burner reads the sheet: three tracks of their play times in whole sectors.
    const std::vector<std::int64_t> played = {frames[0], frames[1], frames[0]};
    const std::string toc = folder.file("toc.txt");
    // The folder and the sheet are passed as $1 and $2, so their apostrophes need no quoting; the
    // "sh" before them fills $0. The change of folder is needed because the sheet names its songs
    // without a path.
    ASSERT_EQ(test::run_program({"sh", "-c", "cd \"$1\" && exec cdrdao show-toc \"$2\"", "sh",
                                 target.string(), "Best of '99.cue"},
                                toc, err),
              0)
        << TempFolder::read(err);
    const std::string listing = TempFolder::read(toc);
    // Takes the sector numbers in brackets after START and END. A track from 00:00:00(0) to
    // 00:04:25(325) gives 0 and 325, thus 325 sectors.
    const std::regex span(R"(START +[0-9:]+\( *([0-9]+)\)\s+END\*? +[0-9:]+\( *([0-9]+)\))");
    std::vector<std::int64_t> sectors;
    for (std::sregex_iterator it(listing.begin(), listing.end(), span), end; it != end; ++it)
        sectors.push_back(std::stoll((*it)[2]) - std::stoll((*it)[1]));
    ASSERT_EQ(sectors.size(), 3u) << listing;
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n + 1);
        test::WavFile wav;
        std::string error;
        ASSERT_TRUE(
            test::ReadWav((target / SongFileName(static_cast<int>(n + 1))).string(), wav, error))
            << error;
        // Each WAV must fill its sectors exactly, 588 frames apiece, with no part of a sector left
        // over.
        EXPECT_EQ(wav.frames(), sectors[n] * 588);
        // Adding 587 before dividing rounds up: 589 frames need 2 sectors. The resampled song in
        // the middle may be one sector off, the other two must match exactly.
        EXPECT_LE(std::abs(sectors[n] - (played[n] + 587) / 588), n == 1 ? 1 : 0);
    }
}

TEST_F(AudioCdTest, ASelectionPastSeventyFourMinutesIsCopiedOnlyWhenTheUserSaysSo) {
    for (int i = 0; i < 3; ++i)
        addTrack("A", "t" + std::to_string(i) + ".mp3", "A", "T", 1480, 1); // 74:00 and 2 s
    // 3 * 1480 s are 333000 sectors by themselves, so the 150 of the pregap are the whole excess.
    selectRows({0, 1, 2});
    const std::string batch = (target / "long.bat").string();
    dialogs.names = {batch};
    dialogs.answers = {ResultNo};
    CopySelectionToDisk(state, dialogs);
    // The file dialog and then the warning: the question comes before a CD is asked for.
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].text,
              "The selection is 0:02.00 longer than a 74-minute audio CD holds (150 sectors of "
              "1/75 s too many). Copy it anyway?");
    EXPECT_EQ(dialogs.asked[1].kind, int(MessageKind::Warning));
    EXPECT_EQ(dialogs.asked[1].buttons, ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No));
    // After a No nothing has been written, not even the batch.
    EXPECT_TRUE(fs::is_empty(target));

    // One byte each, the size given in the catalogue. They are no real MP3 files, but this test
    // only copies them and runs no script.
    cds["A"] = {{"t0.mp3", "0"}, {"t1.mp3", "1"}, {"t2.mp3", "2"}};
    dialogs.asked.clear();
    dialogs.names = {batch};
    // Yes to the warning, then Retry once the CD is in.
    dialogs.answers = {ResultYes, ResultRetry};
    CopySelectionToDisk(state, dialogs);
    EXPECT_EQ(dialogs.asked.back().text, "Files copied to " + target.string() + "/");
    EXPECT_EQ(Entries(target), (std::set<std::string>{"long.bat", "long.sh", "long.cue", "t0.mp3",
                                                      "t1.mp3", "t2.mp3"}));

    // A second less makes it fit: no question.
    state.sel.songs()[2]->Seconds = 1478;
    // 1480 + 1480 + 1478 s are 4438 s, which with the pregap come to exactly 333000 sectors, the
    // longest selection that passes without a warning.
    dialogs.asked.clear();
    dialogs.names = {batch};
    CopySelectionToDisk(state, dialogs);
    EXPECT_EQ(dialogs.asked.size(), 2u); // the file dialog and the notice
}

} // namespace
} // namespace kavro
