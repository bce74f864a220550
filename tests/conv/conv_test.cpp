/*
 * Runs the kavro-conv program and checks the WAV files it writes, its exit status, its messages
 * and what it leaves on disk. The fixture makes MP3 inputs in a folder of its own, runs the
 * command with both output streams sent to files there, and returns status and text together.
 * Sound is judged against a full decode of the same MP3: byte for byte at 44.1 kHz, by correlation
 * at other rates. The failure tests compare folder listings from before and after a run.
 */
#include "file_size_limit.h"
#include "temp_folder.h"
#include "test_audio.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace kavro {
namespace {

namespace fs = std::filesystem;
using test::Mp3Kind;
using test::Pcm;
using test::WavFile;

// An audio CD plays 75 sectors a second, so one sector holds 44100 / 75 = 588 stereo frames.
constexpr std::int64_t SectorFrames = 588;

// The status starts at -1, so an Outcome that no run has filled matches neither the success nor
// the failure the tests expect.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Each test converts in a folder of its own, with the system's temporary folder inside it, so
// that whatever a conversion leaves behind shows.
class ConvTest : public ::testing::Test {
protected:
    ConvTest() {
        fs::create_directories(temporary);
        // Set in this process's own environment, from which the converter inherits it; the folder
        // is made first so that it exists when the converter looks for it.
        setenv("TMPDIR", temporary.c_str(), 1);
    }
    // The folder goes away with the test, so the variable must not go on naming it.
    ~ConvTest() override { unsetenv("TMPDIR"); }

    Outcome conv(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {KAVRO_CONV};
        command.insert(command.end(), arguments.begin(), arguments.end());
        Outcome run;
        run.status = test::run_program(command, folder.file("out.txt"), folder.file("err.txt"));
        run.out = TempFolder::read(folder.file("out.txt"));
        run.err = TempFolder::read(folder.file("err.txt"));
        // Both capture files lie in the folder whose entries the tests compare, so they must be
        // gone before the caller lists it again; otherwise they could pass for something the
        // conversion left.
        fs::remove(folder.file("out.txt"));
        fs::remove(folder.file("err.txt"));
        return run;
    }
    std::string mp3(const Mp3Kind& kind, double seconds) {
        const std::string file = folder.file(kind.name + ".mp3");
        // A non-fatal check, because gtest's fatal ones cannot be used in a function that returns
        // a value. The name is returned even when encoding failed.
        EXPECT_TRUE(test::make_mp3(kind, seconds, file)) << kind.name;
        return file;
    }
    WavFile wav(const std::string& file) {
        WavFile read;
        std::string error;
        EXPECT_TRUE(test::ReadWav(file, read, error)) << error;
        return read;
    }
    // Looks one level deep and gives bare names; as a set, two listings compare equal whatever
    // order the directory is read in.
    std::set<std::string> entries(const fs::path& where) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(where))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Must stay declared before temporary, whose initializer calls folder.path().
    TempFolder folder;
    const fs::path temporary = folder.path() / "tmp";
};

// The header of an audio CD track's file and its silence: whole sectors, silent after frames.
void ExpectCdTrack(const WavFile& wav, std::int64_t audible) {
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.rate, 44100u);
    EXPECT_EQ(wav.byteRate, 176400u);
    EXPECT_EQ(wav.blockAlign, 4);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.frames() % SectorFrames, 0);
    // Rounds up to whole sectors: 1000 audible frames give 1587 / 588 = 2 sectors, or 1176 frames,
    // and 1176 audible frames stay 1176.
    EXPECT_EQ(wav.frames(), (audible + SectorFrames - 1) / SectorFrames * SectorFrames);
    // Four bytes a frame turn the frame count into a byte offset. When the audio fills its last
    // sector exactly, the search starts at the end of the data and finds nothing, which is right
    // as well.
    EXPECT_EQ(wav.data.find_first_not_of('\0', static_cast<std::size_t>(audible) * 4),
              std::string::npos);
}

TEST_F(ConvTest, CdRateStereoGivesTheDecodersSamplesBitForBit) {
    for (const char* name : {"cbr128", "cbr128-noxing", "vbr", "id3v2", "id3v2-vbr"}) {
        SCOPED_TRACE(name);
        const auto kind = std::find_if(test::mp3_kinds().begin(), test::mp3_kinds().end(),
                                       [&](const Mp3Kind& k) { return k.name == name; });
        // The search result is used unchecked, so each name in the list above must be one that
        // mp3_kinds() holds.
        const std::string input = mp3(*kind, 3.3);
        const std::optional<Pcm> decoded = test::full_decode(input);
        ASSERT_TRUE(decoded);
        // At any other rate the converter would have to resample, and the byte comparison below
        // would mean nothing.
        ASSERT_EQ(decoded->rate, 44100);
        const std::string output = folder.file(std::string(name) + ".wav");
        const Outcome run = conv({input, output});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "");
        const WavFile track = wav(output);
        ExpectCdTrack(track, decoded->samples());
        // Together with the silence checked by ExpectCdTrack this covers the whole of the data:
        // the decoder's bytes first, then only zeros.
        EXPECT_EQ(track.data.substr(0, decoded->bytes.size()), decoded->bytes);
    }
}

// The reference at another rate, read at a time between its samples by straight lines.
double Between(const Pcm& pcm, double position, int channel) {
    const auto at = [&](std::int64_t frame) {
        // A position before the first frame or past the last one reads the nearest frame there is,
        // so asking for the frame after the last is allowed.
        frame = std::clamp<std::int64_t>(frame, 0, pcm.samples() - 1);
        const auto i = static_cast<std::size_t>((frame * pcm.channels + channel) * 2);
        // The low byte comes first. Both are widened as unsigned, so that a low byte above 127
        // cannot spread its sign over the high one; the 16-bit cast then brings the sign back: FE
        // FF becomes FFFE, which is -2.
        return static_cast<double>(
            static_cast<std::int16_t>(static_cast<unsigned char>(pcm.bytes[i]) |
                                      static_cast<unsigned char>(pcm.bytes[i + 1]) << 8));
    };
    const auto before = static_cast<std::int64_t>(std::floor(position));
    const double part = position - static_cast<double>(before);
    // Position 10.25 takes three quarters of frame 10 and one quarter of frame 11.
    return at(before) * (1 - part) + at(before + 1) * part;
}

TEST_F(ConvTest, OtherRatesAreResampledToTheSamePlayTime) {
    const std::vector<Mp3Kind> kinds = {
        {"22k-mono", {"--resample", "22.05", "-b", "64"}, 22050, 1},
        {"48k", {"--resample", "48", "-b", "192"}, 48000, 2},
        {"32k-mono", {"--resample", "32", "-b", "96"}, 32000, 1},
    };
    for (const Mp3Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string input = mp3(kind, 2.71);
        const std::optional<Pcm> decoded = test::full_decode(input);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->rate, kind.rate);
        ASSERT_EQ(decoded->channels, kind.channels);
        const std::string output = folder.file(kind.name + ".wav");
        const Outcome run = conv({input, output});
        ASSERT_EQ(run.status, 0) << run.err;
        const WavFile track = wav(output);

        // The audio lasts the play time, to within a sample, and the sector's rest is silent.
        const double exact = static_cast<double>(decoded->samples()) * 44100 / kind.rate;
        // Walks back from the end over frames that are silent on both channels. Audio that itself
        // ends in zeros is counted short, so the check below allows a sector's difference.
        std::int64_t audible = track.frames();
        while (audible > 0 && track.sample(audible - 1, 0) == 0 &&
               track.sample(audible - 1, 1) == 0)
            --audible;
        EXPECT_LE(std::abs(static_cast<double>(audible) - exact), SectorFrames);
        // One frame more or less can add a whole sector, so three lengths are tried. An exact
        // length of 1176.4 gives 1175, 1176 and 1178 frames, which need 2, 2 and 3 sectors.
        bool fits = false;
        for (const double length : {std::floor(exact - 1), std::round(exact), std::ceil(exact + 1)})
            fits = fits ||
                   track.frames() ==
                       static_cast<std::int64_t>(std::ceil(length / SectorFrames)) * SectorFrames;
        EXPECT_TRUE(fits) << track.frames() << " frames for " << exact;
        ExpectCdTrack(track, audible);

        // The same sound, not shifted in time; a mono file on both channels.
        double product = 0, own = 0, reference = 0;
        // Stops about 100 frames before the end, so that the edge between sound and padding does
        // not weigh in.
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(exact) - 100; ++i) {
            // Output frame i lies at i * rate / 44100 in the reference: for a 48 kHz file, frame
            // 441 is compared with position 480.
            const double expected =
                Between(*decoded, static_cast<double>(i) * kind.rate / 44100, 0);
            const double got = track.sample(i, 0);
            product += expected * got;
            own += got * got;
            reference += expected * expected;
            if (kind.channels == 1) {
                ASSERT_EQ(track.sample(i, 0), track.sample(i, 1)) << "frame " << i;
            }
        }
        // The normalized correlation is 1 for the same wave at any loudness and drops when one is
        // shifted against the other, so this judges shape and timing, not level.
        EXPECT_GT(product / std::sqrt(own * reference), 0.99);
    }
}

TEST_F(ConvTest, BadInputFailsWithOneLineAndLeavesNothing) {
    const std::string whole = mp3(test::mp3_kinds()[0], 2.0);
    const std::string contents = TempFolder::read(whole);
    struct Case {
        std::string name;
        std::string input;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"cut", folder.write("cut.mp3", contents.substr(0, contents.size() / 2)), "is cut short"},
        {"last frame cut", folder.write("end.mp3", contents.substr(0, contents.size() - 10)),
         "is cut short"},
        {"text", folder.write("notes.mp3", std::string(5000, 'x')), "holds no MPEG audio"},
        {"empty", folder.write("empty.mp3", ""), "holds no MPEG audio"},
        {"missing", folder.file("missing.mp3"), "No such file or directory"},
        {"folder", temporary.string(), "Is a directory"},
    };
    // One output name is free and one is taken: a failed run must neither create the first nor
    // touch the second.
    folder.write("kept.wav", "an earlier file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string output : {"new.wav", "kept.wav"}) {
            const std::set<std::string> before = entries(folder.path());
            const Outcome run = conv({c.input, folder.file(output)});
            EXPECT_EQ(run.status, 1);
            // The reason is only the start of what follows the name, so the message may say more
            // after it.
            EXPECT_TRUE(run.err.starts_with("kavro-conv: " + c.input + ": " + c.reason)) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_TRUE(run.err.ends_with("\n"));
            EXPECT_EQ(entries(folder.path()), before);
            EXPECT_TRUE(entries(temporary).empty());
        }
        EXPECT_EQ(TempFolder::read(folder.file("kept.wav")), "an earlier file");
    }
}

// An output that names the input, as given, through a link or another name of the file, is
// refused in one line and the MP3 stays as it was.
TEST_F(ConvTest, AnOutputNamingTheInputIsRefused) {
    const std::string input = mp3(test::mp3_kinds()[0], 1.0);
    const std::string contents = TempFolder::read(input);
    fs::create_symlink(input, folder.file("link.wav"));
    fs::create_hard_link(input, folder.file("hard.wav"));
    // The same file spelled differently, so comparing the two names as text would not show that
    // they are one.
    const std::string dotted = folder.path().string() + "/./" + fs::path(input).filename().string();
    for (const std::string& output :
         {input, folder.file("link.wav"), folder.file("hard.wav"), dotted}) {
        const Outcome run = conv({input, output});
        EXPECT_EQ(run.status, 1) << output;
        EXPECT_EQ(run.err, "kavro-conv: " + output +
                               ": is the input file: the output must be another file\n");
        EXPECT_EQ(TempFolder::read(input), contents);
    }
    // is_symlink looks at the link itself, so this would fail if a regular file had taken the
    // link's place.
    EXPECT_TRUE(fs::is_symlink(folder.file("link.wav")));
}

TEST_F(ConvTest, AnOutputThatCannotBeWrittenIsNamedAndLeftOut) {
    const std::string input = mp3(test::mp3_kinds()[0], 3.0);
    const std::string missing = folder.file("no/such/folder/song01.wav");
    const Outcome lost = conv({input, missing});
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.err, "kavro-conv: " + missing + ": No such file or directory\n");

    // The decoder goes on to its end after the writing failed, and nothing is left.
    const std::set<std::string> before = entries(folder.path());
    const std::string output = folder.file("song01.wav");
    Outcome full;
    {
        // Three seconds of CD audio need 3 * 176400 = 529200 bytes, so the limit is met partway
        // through the writing. The block keeps the limit to this one run.
        FileSizeLimit limit(100000);
        full = conv({input, output});
    }
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "kavro-conv: " + output + ": File too large\n");
    EXPECT_EQ(entries(folder.path()), before);
    EXPECT_TRUE(entries(temporary).empty());
}

TEST_F(ConvTest, OptionsAndOperandsAsGnuProgramsHaveThem) {
    const Outcome help = conv({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: kavro-conv [OPTION]... INPUT.mp3 OUTPUT.wav\n"));
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(help.err, "");
    // The operand x names no file here, so status 0 shows that the option is answered without a
    // conversion.
    const Outcome version = conv({"--version", "x", "y"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("kavro-conv (Kavro) ")) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);

    // Each entry pairs the arguments with the first line of the error; the hint at --help that
    // follows is the same for all and is added in the loop.
    const std::vector<std::pair<std::vector<std::string>, std::string>> wrong = {
        {{}, "kavro-conv: missing operand\n"},
        {{"in.mp3"}, "kavro-conv: missing operand after 'in.mp3'\n"},
        {{"a", "b", "c"}, "kavro-conv: extra operand 'c'\n"},
        {{"--quiet", "a", "b"}, "kavro-conv: unrecognized option '--quiet'\n"},
        {{"-q", "a", "b"}, "kavro-conv: invalid option -- 'q'\n"},
    };
    for (const auto& [arguments, message] : wrong) {
        const Outcome run = conv(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, message + "Try 'kavro-conv --help' for more information.\n");
        EXPECT_EQ(run.out, "");
    }

    // After "--" a name may begin with a dash.
    const std::string input = mp3(test::mp3_kinds()[0], 1.0);
    fs::rename(input, folder.file("-one.mp3"));
    const Outcome dashed = conv({"--", folder.file("-one.mp3"), folder.file("-one.wav")});
    EXPECT_EQ(dashed.status, 0) << dashed.err;
    EXPECT_TRUE(fs::exists(folder.file("-one.wav")));
}

} // namespace
} // namespace kavro
