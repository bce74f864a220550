// The default sound output (device 0), reached through a PulseAudio daemon of the test's own
// with a null sink, so it runs on machines without a sound card.
#include "library_fixture.h"
#include "sink_recording.h"
#include "sound_server.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace kavro::test {
namespace {

// The library's client finds the test's daemon through PULSE_RUNTIME_PATH; a desktop's own
// sound server is left alone.
class SoundOutput : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_TRUE(SoundServerStarted()) << "pulseaudio did not start";
        const std::string file = folder.file("in.mp3");
        ASSERT_TRUE(make_mp3(mp3_kinds().front(), 0.6, file));
        ASSERT_EQ(open_file(file), MPEGDLL_OK);
        SetOutputDevice(MPEGDLL_DEVICE_DEFAULT, nullptr);
    }

    static void wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    // A tone sweep of the given length in the sink's own format, and its full decode.
    Pcm make_track(const std::string& name, double seconds) {
        const std::string file = folder.file(name);
        EXPECT_TRUE(make_mp3(mp3_kinds().front(), seconds, file));
        const std::optional<Pcm> decoded = full_decode(file);
        EXPECT_TRUE(decoded && decoded->rate == 44100 && decoded->channels == 2);
        return decoded.value_or(Pcm{});
    }
};

TEST_F(SoundOutput, PlaysToTheEnd) {
    uint8_t ended = 0;
    ASSERT_EQ(Play(0, 0, &ended), 0);
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    ASSERT_TRUE(wait_for_end(ended));
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_ENDED);
    EXPECT_EQ(GetCurrentPos(), GetLength());
}

TEST_F(SoundOutput, PausesSeeksAndStopsWhilePlaying) {
    uint8_t ended = 0;
    ASSERT_EQ(Play(0, 0, &ended), 0);
    Pause(0);
    EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_PAUSED);
    Seek(300);
    EXPECT_EQ(GetCurrentPos(), 300);
    Pause(1);
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    Stop();
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    EXPECT_EQ(ended, 0);
    Restart();
    ASSERT_TRUE(wait_for_end(ended));
    EXPECT_EQ(GetCurrentPos(), GetLength());
}

TEST_F(SoundOutput, ASeekIntoTheLastPartStillEnds) {
    // The device then holds less than it can take, and is never seen full.
    uint8_t ended = 0;
    ASSERT_EQ(Play(0, 0, &ended), 0);
    Seek(GetLength() - 30);
    ASSERT_TRUE(wait_for_end(ended));
    EXPECT_EQ(GetCurrentPos(), GetLength());
}

TEST_F(SoundOutput, ATrackShorterThanTheDeviceHoldsEnds) {
    ASSERT_TRUE(make_mp3(mp3_kinds().front(), 0.05, folder.file("short.mp3")));
    ASSERT_EQ(open_file(folder.file("short.mp3")), MPEGDLL_OK);
    uint8_t ended = 0;
    ASSERT_EQ(Play(0, 0, &ended), 0);
    ASSERT_TRUE(wait_for_end(ended));
}

// Pauses from 0.2 to 2 seconds, each one resumed: play goes on after every resume and reaches
// the end, and the sink hears each pause as a silence after which the decode goes on from where
// it was cut off: the audio the pause held back is not skipped, nor much of it played twice.
TEST_F(SoundOutput, EveryResumePlaysOnFromWherePauseHeldIt) {
    const Pcm reference = make_track("long.mp3", 6.0);
    ASSERT_EQ(open_file(folder.file("long.mp3")), MPEGDLL_OK);
    const SinkRecording recording;
    ASSERT_TRUE(recording.started()) << "parec did not start";
    uint8_t ended = 0;
    ASSERT_EQ(Play(0, 0, &ended), 0);
    // An idle null sink takes the first audio of a stream only a second or two later.
    wait(2200);
    const std::vector<int> pauses_ms = {200, 700, 2000, 400, 1200};
    for (const int pause_ms : pauses_ms) {
        SCOPED_TRACE(pause_ms);
        Pause(0);
        ASSERT_EQ(LastError(), MPEGDLL_OK);
        EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_PAUSED);
        wait(pause_ms);
        Pause(1);
        ASSERT_EQ(LastError(), MPEGDLL_OK);
        wait(500);
        EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_PLAYING);
        EXPECT_EQ(LastError(), MPEGDLL_OK);
    }
    ASSERT_TRUE(wait_for_end(ended));
    EXPECT_EQ(LastError(), MPEGDLL_OK);
    EXPECT_EQ(GetCurrentPos(), GetLength());
    wait(600); // the end plays out

    const std::vector<HeardPart> parts = HeardParts(recording.pcm(), reference.bytes);
    ASSERT_EQ(parts.size(), pauses_ms.size() + 1);
    constexpr long Slack = 2205; // frames, 50 ms: what the monitor shows of a flush
    EXPECT_LE(parts.front().from, static_cast<size_t>(Slack));
    EXPECT_EQ(parts.back().to, static_cast<size_t>(reference.samples()));
    for (size_t i = 1; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        const long skipped = static_cast<long>(parts[i].from) - static_cast<long>(parts[i - 1].to);
        EXPECT_LE(std::abs(skipped), Slack) << "frames skipped (or, below 0, played again)";
    }
}

// A stream opened and played as soon as the one before has ended, as a play list does, follows
// it at the sink sample for sample.
TEST_F(SoundOutput, TheNextStreamOfTheSameFormatFollowsWithoutAGap) {
    const Pcm first = make_track("first.mp3", 1.5);
    const Pcm second = make_track("second.mp3", 1.0);
    const SinkRecording recording;
    ASSERT_TRUE(recording.started()) << "parec did not start";
    for (const char* name : {"first.mp3", "second.mp3"}) {
        ASSERT_EQ(open_file(folder.file(name)), MPEGDLL_OK);
        uint8_t ended = 0;
        ASSERT_EQ(Play(0, 0, &ended), 0);
        ASSERT_TRUE(wait_for_end(ended));
        Close();
    }
    wait(600);
    const std::optional<size_t> gap = FramesBetween(recording.pcm(), first.bytes, second.bytes);
    ASSERT_TRUE(gap) << "the end of the first or the start of the second was not heard";
    EXPECT_EQ(*gap, 0u) << "frames between the two streams";
}

// A sound server that takes no audio (its sink suspended) holds up neither Close() nor
// deinit(), as when the program ends: the play thread blocked in the device finishes by itself.
TEST_F(SoundOutput, CloseAndDeinitDoNotWaitForADeviceThatTakesNoAudio) {
    ASSERT_EQ(run_program({"pactl", "suspend-sink", "null", "1"}), 0);
    uint8_t ended = 0;
    ASSERT_EQ(Play(0, 0, &ended), 0);
    wait(500); // the device is full and the play thread waits in it
    std::atomic<bool> returned = false;
    std::thread closing([&] {
        Close();
        deinit();
        returned = true;
    });
    for (int waited = 0; !returned && waited < 2000; waited += 10)
        wait(10);
    const bool promptly = returned;
    EXPECT_EQ(run_program({"pactl", "suspend-sink", "null", "0"}), 0);
    closing.join();
    EXPECT_TRUE(promptly);
    EXPECT_EQ(ended, 0);
    // The fixture's own deinit() follows; a library set up again plays as before.
    ASSERT_EQ(init(), 1);
    ASSERT_EQ(open_file(folder.file("in.mp3")), MPEGDLL_OK);
    ASSERT_EQ(Play(0, 0, &ended), 0);
    ASSERT_TRUE(wait_for_end(ended));
    EXPECT_EQ(LastError(), MPEGDLL_OK);
}

} // namespace
} // namespace kavro::test
