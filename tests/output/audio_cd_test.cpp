#include "catalog/core/text.h"
#include "output/copy_to_disk.h"
#include "output/shell_batch.h"
#include "state_fixture.h"
#include "temp_folder.h"
#include "test_audio.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <regex>
#include <set>
#include <sys/stat.h>

namespace kavro {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Two CDs of lame-made files with names a shell would misread, and a folder to copy them into.
class AudioCdTest : public StateTest {
protected:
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
    void track(const std::string& cdid, const std::string& file, const test::Mp3Kind& kind,
               double seconds, const std::string& artist, const std::string& title) {
        const std::string made = folder.file("made.mp3");
        ASSERT_TRUE(test::make_mp3(kind, seconds, made));
        cds[cdid][file] = TempFolder::read(made);
        const std::optional<test::Pcm> decoded = test::full_decode(made);
        ASSERT_TRUE(decoded);
        frames.push_back(decoded->samples() * 44100 / decoded->rate);
        std::string internal = file;
        std::replace(internal.begin(), internal.end(), '/', '\\');
        addTrack(cdid, internal, artist, title, static_cast<int>(seconds),
                 static_cast<int>(cds[cdid][file].size()));
    }

    TempFolder folder;
    const fs::path drive = folder.path() / "drive";
    const fs::path target = folder.path() / "Best of '99";
    std::map<std::string, std::map<std::string, std::string>> cds;
    std::vector<std::int64_t> frames; // each catalogue track's play time at 44,100 Hz
};

TEST_F(AudioCdTest, ShellBatchMakesTheSongsAndTheCueSheetDescribesThem) {
    const test::Mp3Kind cd{"cd", {"-b", "128"}};
    const test::Mp3Kind dat{"dat", {"--resample", "48", "-b", "160"}, 48000};
    track("B", "Rock/It's \"$(touch pwned)\".mp3", cd, 4.3, "Bob \"The Cat\"", "It's; $(x)");
    track("A", "Semi; colon `touch pwned`.mp3", dat, 5.1, "Ann", "Blank \\ name");
    selectRows({0, 1, 0});
    const std::string batch = (target / "Best of '99.bat").string();
    dialogs.names = {batch};
    dialogs.answers = {ResultRetry, ResultRetry};
    CopySelectionToDisk(state, dialogs);
    ASSERT_EQ(dialogs.asked.back().text, "Files copied to " + target.string() + "/");

    // A copy's name holds no double quote, which would end the old batch's quoting.
    const std::string a = "It's _$(touch pwned)_.mp3", b = "Semi; colon `touch pwned`.mp3";
    EXPECT_EQ(TempFolder::read(batch), "call conv \"" + a + "\" song01.wav\r\ncall conv \"" + b +
                                           "\" song02.wav\r\ncall conv \"" + a +
                                           "\" song03.wav\r\n");
    const std::string script = (target / "Best of '99.sh").string();
    EXPECT_EQ(TempFolder::read(script),
              "#!/bin/sh\n"
              "# Converts the MP3 files of this folder into the WAV files of an audio CD, as "
              "many at\n"
              "# a time as the machine has cores.\n"
              "set -e\n"
              "cd -- \"$(dirname -- \"$0\")\"\n"
              "PATH=\"$PATH\":" +
                  ShellQuoted(ProgramFolder()) +
                  "\n"
                  "cores=$(nproc 2>/dev/null) || cores=1\n"
                  "if ! printf '%s\\0' \\\n"
                  "    1 'It'\\''s _$(touch pwned)_.mp3' song01.wav \\\n"
                  "    2 'Semi; colon `touch pwned`.mp3' song02.wav \\\n"
                  "    3 'It'\\''s _$(touch pwned)_.mp3' song03.wav \\\n"
                  "    | xargs -0 -n 3 -P \"$cores\" sh -c 'echo \"$3 ($1 of 3)\"; kavro-conv -- "
                  "\"$2\" \"$3\" || exit 255' sh\n"
                  "then\n"
                  "    echo 'A file could not be converted: the CD is not ready.' >&2\n"
                  "    exit 1\n"
                  "fi\n"
                  "printf '%s\\n' \"Done. To burn the CD with its titles, in $PWD: \"'cdrdao "
                  "write '\\''Best of '\\''\\'\\'''\\''99.toc'\\'' (or, without them: wodim -dao "
                  "-audio song01.wav song02.wav song03.wav)'\n");
    const std::string tocFile = (target / "Best of '99.toc").string();
    EXPECT_EQ(TempFolder::read(tocFile), "CD_DA\n"
                                         "CD_TEXT {\n"
                                         "  LANGUAGE_MAP {\n"
                                         "    0 : EN\n"
                                         "  }\n"
                                         "  LANGUAGE 0 {\n"
                                         "    TITLE \"Best of '99\"\n"
                                         "    PERFORMER \"Various\"\n"
                                         "  }\n"
                                         "}\n"
                                         "\n"
                                         "TRACK AUDIO\n"
                                         "CD_TEXT {\n"
                                         "  LANGUAGE 0 {\n"
                                         "    TITLE \"It's; $(x)\"\n"
                                         "    PERFORMER \"Bob \\\"The Cat\\\"\"\n"
                                         "  }\n"
                                         "}\n"
                                         "FILE \"song01.wav\" 0\n"
                                         "\n"
                                         "TRACK AUDIO\n"
                                         "CD_TEXT {\n"
                                         "  LANGUAGE 0 {\n"
                                         "    TITLE \"Blank \\\\ name\"\n"
                                         "    PERFORMER \"Ann\"\n"
                                         "  }\n"
                                         "}\n"
                                         "FILE \"song02.wav\" 0\n"
                                         "\n"
                                         "TRACK AUDIO\n"
                                         "CD_TEXT {\n"
                                         "  LANGUAGE 0 {\n"
                                         "    TITLE \"It's; $(x)\"\n"
                                         "    PERFORMER \"Bob \\\"The Cat\\\"\"\n"
                                         "  }\n"
                                         "}\n"
                                         "FILE \"song03.wav\" 0\n");
    struct stat mode {};
    ASSERT_EQ(::stat(script.c_str(), &mode), 0);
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
                                     "    TITLE \"Blank \\ name\"\n"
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
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(status, 0) << TempFolder::read(err);
    EXPECT_EQ(TempFolder::read(err), "");
    EXPECT_EQ(TempFolder::read(out),
              "song01.wav (1 of 3)\nsong02.wav (2 of 3)\nsong03.wav (3 of 3)\n"
              "Done. To burn the CD with its titles, in " +
                  target.string() +
                  ": cdrdao write 'Best of '\\''99.toc' (or, without them: wodim -dao "
                  "-audio song01.wav song02.wav song03.wav)\n");
    EXPECT_EQ(Entries(target),
              (std::set<std::string>{a, b, "Best of '99.bat", "Best of '99.sh", "Best of '99.cue",
                                     "Best of '99.toc", "song01.wav", "song02.wav", "song03.wav"}));
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(folder.path() / "pwned"));

    // The burner reads the sheet: three tracks of their play times in whole sectors.
    const std::vector<std::int64_t> played = {frames[0], frames[1], frames[0]};
    const std::string toc = folder.file("toc.txt");
    ASSERT_EQ(test::run_program({"sh", "-c", "cd \"$1\" && exec cdrdao show-toc \"$2\"", "sh",
                                 target.string(), "Best of '99.cue"},
                                toc, err),
              0)
        << TempFolder::read(err);
    const std::string listing = TempFolder::read(toc);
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
        EXPECT_EQ(wav.frames(), sectors[n] * 588);
        EXPECT_LE(std::abs(sectors[n] - (played[n] + 587) / 588), n == 1 ? 1 : 0);
    }

    // cdrdao takes the TOC file without a warning, and reads the names back as they were.
    const auto inTarget = [&](const std::string& command, const std::string& out) {
        return test::run_program({"sh", "-c", "cd \"$1\" && exec " + command + " \"$2\"", "sh",
                                  target.string(), "Best of '99.toc"},
                                 out, err);
    };
    ASSERT_EQ(inTarget("cdrdao toc-info", toc), 0) << TempFolder::read(err);
    // The same disc as the cue sheet's, sector for sector.
    const std::string info = TempFolder::read(toc);
    std::smatch blocks;
    ASSERT_TRUE(std::regex_search(
        info, blocks,
        std::regex(R"(^Best of '99\.toc: 3 tracks, length [0-9:]+, ([0-9]+) blocks)")))
        << info;
    EXPECT_EQ(std::stoll(blocks[1]), sectors[0] + sectors[1] + sectors[2]);
    EXPECT_EQ(TempFolder::read(err).find("WARNING"), std::string::npos) << TempFolder::read(err);
    const std::string cddb = folder.file("cddb.txt");
    ASSERT_EQ(inTarget("toc2cddb", cddb), 0) << TempFolder::read(err);
    const std::string titles = TempFolder::read(cddb);
    for (const std::string line : {"DTITLE=Various / Best of '99\n", "TTITLE0=It's; $(x)\n",
                                   "TTITLE1=Blank \\\\ name\n", "TTITLE2=It's; $(x)\n"})
        EXPECT_NE(titles.find(line), std::string::npos) << line << " in " << titles;
}

TEST_F(AudioCdTest, ASelectionPastSeventyFourMinutesIsCopiedOnlyWhenTheUserSaysSo) {
    for (int i = 0; i < 3; ++i)
        addTrack("A", "t" + std::to_string(i) + ".mp3", "A", "T", 1480, 1); // 74:00 and 2 s
    selectRows({0, 1, 2});
    const std::string batch = (target / "long.bat").string();
    dialogs.names = {batch};
    dialogs.answers = {ResultNo};
    CopySelectionToDisk(state, dialogs);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].text,
              "The selection is 0:02.00 longer than a 74-minute audio CD holds (150 sectors of "
              "1/75 s too many). Copy it anyway?");
    EXPECT_EQ(dialogs.asked[1].kind, int(MessageKind::Warning));
    EXPECT_EQ(dialogs.asked[1].buttons, ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No));
    EXPECT_TRUE(fs::is_empty(target));

    cds["A"] = {{"t0.mp3", "0"}, {"t1.mp3", "1"}, {"t2.mp3", "2"}};
    dialogs.asked.clear();
    dialogs.names = {batch};
    dialogs.answers = {ResultYes, ResultRetry};
    CopySelectionToDisk(state, dialogs);
    EXPECT_EQ(dialogs.asked.back().text, "Files copied to " + target.string() + "/");
    EXPECT_EQ(Entries(target), (std::set<std::string>{"long.bat", "long.sh", "long.cue", "long.toc",
                                                      "t0.mp3", "t1.mp3", "t2.mp3"}));

    // A second less makes it fit: no question.
    state.sel.songs()[2]->Seconds = 1478;
    dialogs.asked.clear();
    dialogs.names = {batch};
    CopySelectionToDisk(state, dialogs);
    EXPECT_EQ(dialogs.asked.size(), 2u); // the file dialog and the notice
}

TEST_F(AudioCdTest, WithEvenLoudnessTheShellBatchAsksForIt) {
    addTrack("A", "t.mp3", "A", "T", 5, 1);
    selectRows({0});
    cds["A"] = {{"t.mp3", "x"}};
    const auto script = [&] {
        dialogs.names = {(target / "even.bat").string()};
        dialogs.answers = {ResultRetry};
        CopySelectionToDisk(state, dialogs);
        return TempFolder::read((target / "even.sh").string());
    };
    EXPECT_NE(script().find("; kavro-conv -- \"$2\""), std::string::npos);
    state.settings.Loudness = -16;
    EXPECT_NE(script().find("; kavro-conv --loudness=-16 -- \"$2\""), std::string::npos);
    state.settings.Loudness = -14.5;
    EXPECT_NE(script().find("; kavro-conv --loudness=-14.5 -- \"$2\""), std::string::npos);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(AudioCdTest, PastNinetyNineRowsTheDiscFilesHoldTheFirstNinetyNineWhenTheUserGoesOn) {
    std::map<std::string, std::string> files;
    for (int i = 0; i < 101; ++i) {
        const std::string name = "t" + std::to_string(i) + ".mp3";
        addTrack("A", name, "A", "T" + std::to_string(i), 5, 1);
        files[name] = "x";
    }
    std::vector<int> rows(101);
    std::iota(rows.begin(), rows.end(), 0);
    selectRows(rows);
    const std::string batch = (target / "many.bat").string();
    const std::string question =
        "An audio CD holds at most 99 tracks, and the selection has 101. The cue sheet and the TOC "
        "file will describe only the first 99; all are copied and converted. Go on?";
    dialogs.names = {batch};
    dialogs.answers = {ResultNo};
    CopySelectionToDisk(state, dialogs);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].text, question);
    EXPECT_EQ(dialogs.asked[1].buttons, ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No));
    EXPECT_TRUE(fs::is_empty(target));

    cds["A"] = files;
    dialogs.asked.clear();
    dialogs.names = {batch};
    dialogs.answers = {ResultYes, ResultRetry};
    CopySelectionToDisk(state, dialogs);
    EXPECT_EQ(dialogs.asked[1].text, question);
    EXPECT_EQ(dialogs.asked.back().text, "Files copied to " + target.string() + "/");
    const std::string cue = TempFolder::read((target / "many.cue").string());
    const std::string toc = TempFolder::read((target / "many.toc").string());
    EXPECT_EQ(Count(cue, "FILE \""), 99u);
    EXPECT_NE(cue.find("TRACK 99 AUDIO"), std::string::npos);
    EXPECT_EQ(cue.find("song100.wav"), std::string::npos);
    EXPECT_EQ(Count(toc, "TRACK AUDIO"), 99u);
    EXPECT_NE(toc.find("FILE \"song99.wav\" 0\n"), std::string::npos);
    EXPECT_EQ(toc.find("song100.wav"), std::string::npos);
    // The old batch, the copies and the conversions keep every row.
    const std::string bat = TempFolder::read(batch);
    EXPECT_EQ(Count(bat, "\r\n"), 101u);
    EXPECT_NE(bat.find("call conv \"t100.mp3\" song101.wav\r\n"), std::string::npos);
    const std::string sh = TempFolder::read((target / "many.sh").string());
    EXPECT_NE(sh.find("    101 't100.mp3' song101.wav \\\n"), std::string::npos);
    EXPECT_NE(sh.find("song99.wav)'\n"), std::string::npos); // the disc's last, for wodim
    EXPECT_EQ(Entries(target).size(), 101u + 4);
}

} // namespace
} // namespace kavro
