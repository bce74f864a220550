// The program's own volume: the volume of its streams at the test's own sound server, set on
// the streams the real decoder library plays, never on the sink.
#include "platform/stream_volume.h"
#include "player/mpeg_player.h"
#include "sink_recording.h"
#include "sound_levels.h"
#include "sound_server.h"
#include "temp_folder.h"
#include "test_audio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace kavro::test {
namespace {

constexpr std::uint32_t Full = 65536; // the server's norm

struct ScaleCase {
    std::uint16_t channel;
    std::uint32_t server;
};

TEST(StreamVolumeScale, FullIsTheServersNormAndHalfIsHalfOfIt) {
    const ScaleCase cases[] = {{0, 0}, {65535, Full}, {32768, 32769}, {16384, 16384}, {1, 1}};
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(ChannelToServer(c.channel), c.server) << c.channel;
        EXPECT_EQ(ChannelFromServer(c.server), c.channel) << c.server;
    }
    // A mixer may amplify beyond full: that reads as full.
    EXPECT_EQ(ChannelFromServer(Full * 3 / 2), 65535);
    for (std::uint32_t channel = 0; channel <= 65535; channel += 257)
        EXPECT_EQ(ChannelFromServer(ChannelToServer(static_cast<std::uint16_t>(channel))), channel);
}

bool WaitFor(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// A tone playing through the real library to the null sink, whose own volume is 80 %.
class StreamVolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SoundServerStarted())
            GTEST_SKIP() << "pulseaudio could not be started";
        ASSERT_TRUE(make_mp3(mp3_kinds().front(), 4.0, folder.file("tone.mp3")));
        ASSERT_EQ(std::system("pactl set-sink-volume null 80%"), 0);
        sinkLevel = SinkVolume();
        ASSERT_TRUE(sinkLevel);
        player.SetPathToDLL(MPEGDLL_DIR);
        player.LoadDLL();
    }
    void TearDown() override {
        if (player.Loaded())
            player.UnloadDLL();
    }
    void play() {
        player.SetStreamName(folder.file("tone.mp3"));
        player.Play();
        ASSERT_TRUE(WaitFor([] { return !OwnStreamVolumes().empty(); }))
            << "the stream did not reach the server";
    }
    static bool streamsAt(std::uint32_t level) {
        const std::vector<std::uint32_t> volumes = OwnStreamVolumes();
        return !volumes.empty() && volumes == std::vector<std::uint32_t>(volumes.size(), level);
    }

    TempFolder folder;
    TMPEGPlayer player;
    std::optional<std::uint32_t> sinkLevel;
};

TEST_F(StreamVolumeTest, AStreamTakesTheVolumeSetBeforeItAndTheSinkKeepsItsOwn) {
    StreamVolume volume;
    EXPECT_EQ(volume.Get(), std::optional<std::uint32_t>(0xFFFFFFFFu)) << "it starts at full";
    volume.Set(32768u * 65537u);
    play();
    EXPECT_TRUE(WaitFor([] { return streamsAt(ChannelToServer(32768)); }));
    volume.Set(16384u * 65537u);
    EXPECT_TRUE(WaitFor([] { return streamsAt(16384); })) << "set while it plays";
    EXPECT_EQ(SinkVolume(), sinkLevel);
    EXPECT_EQ(volume.Get(), std::optional<std::uint32_t>(16384u * 65537u));

    // The next track's stream, after a stop, starts at the same volume.
    player.Stop();
    player.Close();
    play();
    EXPECT_TRUE(WaitFor([] { return streamsAt(16384); }));
    EXPECT_EQ(SinkVolume(), sinkLevel);
}

// What the desktop's mixer shows for the program is its volume: a change made there is read.
TEST_F(StreamVolumeTest, AChangeInTheMixerIsTheProgramsVolume) {
    StreamVolume volume;
    play();
    ASSERT_TRUE(WaitFor([] { return streamsAt(Full); }));
    // The earlier test's streams may still be leaving the server: each one that is left.
    for (const OwnStream& stream : OwnStreams()) {
        const std::string command =
            "pactl set-sink-input-volume " + std::to_string(stream.index) + " 25%";
        [[maybe_unused]] const int ignored = std::system(command.c_str());
    }
    EXPECT_TRUE(WaitFor([&] { return volume.Get() == 16384u * 65537u; }));
    EXPECT_EQ(SinkVolume(), sinkLevel);
}

// The slider at 100 leaves the samples as decoded: they reach the sink unchanged.
TEST_F(StreamVolumeTest, AtFullVolumeTheSamplesReachTheSinkUnchanged) {
    ASSERT_EQ(std::system("pactl set-sink-volume null 100%"), 0);
    const std::optional<Pcm> decoded = full_decode(folder.file("tone.mp3"));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->rate, 44100);
    ASSERT_EQ(decoded->channels, 2);
    StreamVolume volume;
    volume.Set(0xFFFFFFFFu);
    const SinkRecording recording;
    ASSERT_TRUE(recording.started()) << "parec did not start";
    play();
    ASSERT_TRUE(WaitFor([] { return streamsAt(Full); }));
    ASSERT_TRUE(WaitFor([&] { return player.CurrentPos() >= 1500; }));
    // A stretch from the tone's second second, as the decoder made it.
    constexpr std::size_t Frame = SinkRecording::FrameBytes;
    const std::string_view probe =
        std::string_view(decoded->bytes).substr(44100 * Frame, 2048 * Frame);
    EXPECT_TRUE(FindFrames(recording.pcm(), probe)) << "the samples were changed on their way";
}

} // namespace
} // namespace kavro::test
