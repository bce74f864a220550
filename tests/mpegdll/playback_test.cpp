// Playing into a raw PCM file gives exactly the samples of a full decode, from any start to any
// end; the modes and their errors.
#include "library_fixture.h"

namespace kavro::test {
namespace {

// The reference's bytes from sample position ms (rounded up) to end_ms, or to its end.
std::string slice(const Pcm& pcm, int32_t start_ms, int32_t end_ms = -1) {
    // Byte offset of a time, rounded up to a whole sample: 1 ms at 44100 Hz is 44.1 samples and
    // gives 45. The product is 64-bit because 60000 ms at that rate already exceeds an int32_t.
    // Times past the end are clamped to the end, and the factor 2 is the bytes of a 16-bit sample.
    const auto at = [&](int32_t ms) {
        const int64_t sample = (static_cast<int64_t>(ms) * pcm.rate + 999) / 1000;
        return static_cast<size_t>(std::min(sample, pcm.samples()) * 2 * pcm.channels);
    };
    const size_t from = at(start_ms);
    // Here a negative end means "to the end", while Play uses 0 for that; an end of 0 gives an
    // empty slice. The start must not lie after the end, as the unsigned subtraction below would
    // wrap.
    const size_t to = end_ms < 0 ? pcm.bytes.size() : at(end_ms);
    return pcm.bytes.substr(from, to - from);
}

struct Source {
    std::string name; // a generated kind or a shared real file
    bool generated;
};

void PrintTo(const Source& s, std::ostream* out) {
    *out << s.name;
}

// Each test starts with the source open in the library and its full decode in reference, so the
// bodies only play and compare.
class PlayToPcm : public LibraryTest, public ::testing::WithParamInterface<Source> {
protected:
    void SetUp() override {
        // Has to come first: it sets up this thread's player, without which open_file fails.
        LibraryTest::SetUp();
        const Source& source = GetParam();
        if (source.generated) {
            file = folder.file("in.mp3");
            for (const Mp3Kind& kind : mp3_kinds()) {
                if (kind.name == source.name) {
                    ASSERT_TRUE(make_mp3(kind, 2.5, file));
                }
            }
        } else {
            file = testdata_mp3(source.name);
            // Looked for before decoding, so that absent shared data counts as a skip and not as a
            // failure. A skip in SetUp also keeps the test body from running.
            if (!std::filesystem::exists(file))
                GTEST_SKIP() << "no shared test data at " << KAVRO_TESTDATA;
        }
        std::optional<Pcm> decoded = full_decode(file);
        ASSERT_TRUE(decoded);
        reference = std::move(*decoded);
        ASSERT_EQ(open_file(file), MPEGDLL_OK);
    }

    std::string file;
    Pcm reference;
};

TEST_P(PlayToPcm, WholeStreamIsTheFullDecode) {
    const std::string played = play_to_pcm();
    EXPECT_TRUE(same_pcm(played, reference.bytes));
    EXPECT_EQ(GetCurrentPos(), GetLength());
}

TEST_P(PlayToPcm, StartAndEndCutTheFullDecode) {
    const int32_t length = GetLength();
    // For a length of 2500 ms the play runs from 833 to 1875. The samples may be off by one after
    // the seek, but the number of bytes must match the slice exactly, so both cuts are checked to
    // the sample.
    const int32_t start = length / 3;
    const int32_t end = length - length / 4;
    EXPECT_TRUE(near_pcm(play_to_pcm(start), slice(reference, start), 1));
    EXPECT_TRUE(near_pcm(play_to_pcm(start, end), slice(reference, start, end), 1));
    EXPECT_EQ(GetCurrentPos(), end);
}

TEST_P(PlayToPcm, AStartBeforeTheStreamIsItsStart) {
    // End 0 is "to the end" whatever the start; another end still cuts.
    EXPECT_TRUE(same_pcm(play_to_pcm(-500, 0), reference.bytes));
    EXPECT_EQ(GetCurrentPos(), GetLength());
    // The end stays a position in the stream: a start of -500 neither moves it nor adds silence in
    // front. The comparison is exact, as for any play from the start.
    const int32_t end = GetLength() / 2;
    EXPECT_TRUE(same_pcm(play_to_pcm(-500, end), slice(reference, 0, end)));
    EXPECT_EQ(GetCurrentPos(), end);
}

TEST_P(PlayToPcm, SeekToTheEndLandsAtTheLength) {
    // With 110000 samples at 44100 Hz the length is 2494 ms, rounded down from 2494.33. A play
    // from there starts at sample 109986 and still yields 14 samples.
    const int32_t length = GetLength();
    Seek(length);
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    EXPECT_EQ(GetCurrentPos(), length);
    // A target beyond the stream is clamped to its length.
    Seek(length + 5000);
    EXPECT_EQ(GetCurrentPos(), length);
    // What is left is the part of a millisecond that the length rounds away.
    EXPECT_TRUE(near_pcm(play_to_pcm(length), slice(reference, length), 1));
    EXPECT_EQ(GetCurrentPos(), length);
}

INSTANTIATE_TEST_SUITE_P(Files, PlayToPcm,
                         ::testing::Values(Source{"cbr128", true}, Source{"vbr", true},
                                           Source{"mono", true}, Source{"22k-vbr-noxing", true},
                                           Source{"mpg123-sweep.mp3", false},
                                           Source{"taglib-mpeg2.mp3", false},
                                           Source{"iso-l2-nonstandard-free_format.mp3", false},
                                           Source{"iso-l1-fl4.mp3", false}),
                         [](const auto& info) {
                             // Cuts the extension; a generated kind has no dot, so find gives npos
                             // and substr keeps the whole name. Dashes and underscores then go as
                             // well, and what remains must be unique: "mpg123-sweep.mp3" becomes
                             // "mpg123sweep".
                             std::string name =
                                 info.param.name.substr(0, info.param.name.find('.'));
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

// The file is made but not opened, so that a test can begin with a closed player.
class Modes : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        file = folder.file("in.mp3");
        ASSERT_TRUE(make_mp3(mp3_kinds().front(), 1.0, file));
    }
    std::string file;
};

TEST_F(Modes, RequestsThatDoNotFitTheStateAreIncorrectMode) {
    uint8_t ended = 0;
    EXPECT_EQ(Play(0, 0, &ended), 1);
    EXPECT_EQ(LastError(), MPEGDLL_ERR_MODE);
    // The unary plus turns each captureless lambda into a plain function pointer; without it the
    // list would hold different types and the loop would not compile.
    for (auto request : {+[] { Pause(0); }, +[] { Pause(1); }, +[] { Stop(); }, +[] { Restart(); },
                         +[] { Seek(0); }, +[] { ResetPlayerMode(); }}) {
        request();
        EXPECT_EQ(LastError(), MPEGDLL_ERR_MODE);
    }
    // A refused query returns 0, which alone could pass for a real value, so the error code is
    // what tells them apart.
    for (auto query : {GetLength, GetCurrentPos, GetFrequency, GetBitrate, GetLayer}) {
        EXPECT_EQ(query(), 0);
        EXPECT_EQ(LastError(), MPEGDLL_ERR_MODE);
    }
    ASSERT_EQ(open_file(file), MPEGDLL_OK);
    // With a stream open but never played there is nothing to hold, stop or repeat. Seek is
    // missing from this list because it is allowed in this state.
    for (auto request : {+[] { Pause(0); }, +[] { Stop(); }, +[] { Restart(); }}) {
        request();
        EXPECT_EQ(LastError(), MPEGDLL_ERR_MODE);
    }
    Close();
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    Close();
    EXPECT_EQ(LastError(), MPEGDLL_OK);
}

TEST_F(Modes, AnOutputThatCannotBeOpenedIsOutputDeviceFailure) {
    ASSERT_EQ(open_file(file), MPEGDLL_OK);
    // A bad name is reported by Play, when the output is opened. The stream stays open and
    // unplayed, so the next name can be tried without opening the file again.
    for (const char* name : {"", "/nonexistent-folder/out.pcm"}) {
        SCOPED_TRACE(name);
        SetOutputDevice(MPEGDLL_DEVICE_PCMFILE, name);
        uint8_t ended = 0;
        EXPECT_EQ(Play(0, 0, &ended), 1);
        EXPECT_EQ(LastError(), MPEGDLL_ERR_OUTPUT);
        EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_OPENED);
    }
}

TEST_F(Modes, PauseStopAndRestartFollowEachOther) {
    ASSERT_EQ(open_file(file), MPEGDLL_OK);
    const std::string pcm = folder.file("out.pcm");
    SetOutputDevice(MPEGDLL_DEVICE_PCMFILE, pcm.c_str());
    uint8_t ended = 0;
    ASSERT_EQ(Play(0, 0, &ended), 0);
    Pause(0);
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    // A play thread that went on after the pause would move the position or set the byte during
    // the sleep below.
    const int32_t held = GetCurrentPos();
    EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_PAUSED);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(GetCurrentPos(), held);
    EXPECT_EQ(ended, 0);
    Pause(1);
    EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_PLAYING);
    Stop();
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_OPENED);
    // Stopping is not ending: the byte stays 0, so a caller waiting on it does not take a stopped
    // track for a finished one.
    EXPECT_EQ(ended, 0);
    // Stop also gives up the pause, so there is nothing to resume.
    Pause(1);
    EXPECT_EQ(LastError(), MPEGDLL_ERR_MODE);

    // Restart takes no arguments and reuses the range and the byte given to Play, so that variable
    // must still be alive. The file must equal one full decode afterwards, which shows that it is
    // written anew and not appended to.
    Restart();
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    ASSERT_TRUE(wait_for_end(ended));
    EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_ENDED);
    EXPECT_TRUE(same_pcm(TempFolder::read(pcm), full_decode(file)->bytes));
    Pause(0);
    EXPECT_EQ(LastError(), MPEGDLL_ERR_MODE);

    // Cleared by hand, because a 1 left from the last play would let wait_for_end return at once.
    ended = 0;
    Restart();
    ASSERT_TRUE(wait_for_end(ended));
    // Takes the player from ended back to opened and rewinds it, without opening the file again.
    ResetPlayerMode();
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_OPENED);
    EXPECT_EQ(GetCurrentPos(), 0);
}

TEST_F(Modes, CloseWhilePlayingStopsWithoutEnding) {
    // Long enough that even a slow build cannot decode it all before the close.
    ASSERT_TRUE(make_mp3(mp3_kinds().front(), 30.0, file));
    // The longer file has replaced the one from SetUp under the same name, so it must be opened
    // after it is written.
    ASSERT_EQ(open_file(file), MPEGDLL_OK);
    SetOutputDevice(MPEGDLL_DEVICE_PCMFILE, folder.file("out.pcm").c_str());
    uint8_t ended = 0;
    ASSERT_EQ(Play(0, 0, &ended), 0);
    Close();
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_CLOSED);
    EXPECT_EQ(ended, 0);
}

struct FrameCase {
    const char* file;
    int32_t layer;
    int32_t bitrate;
};

TEST_F(LibraryTest, FrequencyLayerAndBitrateOfTheStream) {
    for (const FrameCase& c :
         {FrameCase{"iso-l1-fl4.mp3", 1, 32}, FrameCase{"iso-l2-fl13.mp3", 2, 32},
          FrameCase{"taglib-bladeenc.mp3", 3, 64}}) {
        SCOPED_TRACE(c.file);
        if (!std::filesystem::exists(testdata_mp3(c.file)))
            GTEST_SKIP() << "no shared test data at " << KAVRO_TESTDATA;
        // Each open replaces the stream of the case before; no Close is needed in between.
        ASSERT_EQ(open_file(testdata_mp3(c.file)), MPEGDLL_OK);
        EXPECT_EQ(GetLayer(), c.layer);
        EXPECT_EQ(GetBitrate(), c.bitrate);
        EXPECT_EQ(LastError(), MPEGDLL_OK);
    }
}

// A plain TEST, since the LibraryTest fixture would call init() first. It counts on earlier tests
// in the same process having closed down this thread's player.
TEST(LibraryWithoutInit, EveryCallIsAnInternalError) {
    Open("x.mp3", 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(LastError(), MPEGDLL_ERR_INTERNAL);
    EXPECT_EQ(GetLength(), 0);
    EXPECT_EQ(LastError(), MPEGDLL_ERR_INTERNAL);
    // The mode can be asked for even without a player: it reads as closed and resets the error,
    // unlike GetLength above.
    EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_CLOSED);
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    // A deinit() with nothing set up must do no harm, and a second init() must succeed like the
    // first.
    deinit();
    EXPECT_EQ(init(), 1);
    EXPECT_EQ(init(), 1);
    deinit();
}

} // namespace
} // namespace kavro::test
