#include "platform/system_volume.h"
#include "sound_server.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace kavro {
namespace {

struct ScaleCase {
    long value, min, max;
    std::uint16_t channel;
};

TEST(MixerScale, ChannelsSpanTheMixersRange) {
    const ScaleCase cases[] = {
        {0, 0, 65536, 0},
        {65536, 0, 65536, 65535},
        {16384, 0, 65536, 16384},
        {32768, 0, 65536, 32768},
        {-10, -10, 0, 0},
        {0, -10, 0, 65535},
        {5, 0, 10, 32768},
        {20, 0, 10, 65535}, // past the top reads as the top
        {3, 3, 3, 0},       // an empty range reads as silence
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(ChannelFromMixer(c.value, c.min, c.max), c.channel)
            << c.value << " in " << c.min << ".." << c.max;
}

TEST(MixerScale, EveryChannelLevelSurvivesTheRoundTrip) {
    for (long max : {65536L, 87L, 255L}) {
        for (std::uint32_t channel = 0; channel <= 65535; channel += 4369) {
            const long mixer = ChannelToMixer(static_cast<std::uint16_t>(channel), 0, max);
            EXPECT_GE(mixer, 0);
            EXPECT_LE(mixer, max);
            if (max == 65536) {
                EXPECT_EQ(ChannelFromMixer(mixer, 0, max), channel);
            }
        }
    }
}

// ALSA's default device and its "Master" control reach the test's own sound server.
class PulseVolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SoundServerStarted())
            GTEST_SKIP() << "pulseaudio could not be started";
    }
};

TEST_F(PulseVolumeTest, WritesAndReadsBothChannels) {
    MixerVolume volume;
    volume.Set(16384u | 49152u << 16);
    EXPECT_EQ(volume.Get(), std::optional<std::uint32_t>(16384u | 49152u << 16));
    volume.Set(0xFFFFFFFFu);
    EXPECT_EQ(volume.Get(), std::optional<std::uint32_t>(0xFFFFFFFFu));
}

// The mixer stays open between reads, yet sees what another program set meanwhile.
TEST_F(PulseVolumeTest, ReadsAChangeMadeByAnotherProgram) {
    MixerVolume volume;
    volume.Set(0xFFFFFFFFu);
    ASSERT_EQ(volume.Get(), std::optional<std::uint32_t>(0xFFFFFFFFu));
    ASSERT_EQ(std::system("pactl set-sink-volume null 25%"), 0);
    // The server tells its clients of the change a moment later, longer on a busy machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (volume.Get() != std::optional<std::uint32_t>(16384u * 65537u) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(volume.Get(), std::optional<std::uint32_t>(16384u * 65537u));
}

TEST_F(PulseVolumeTest, ReachesTheSoundServersVolume) {
    MixerVolume volume;
    volume.Set(32768u * 65537u);
    // pactl reads the same daemon through the inherited runtime folder.
    EXPECT_EQ(std::system("pactl get-sink-volume null | grep -q ' 50%'"), 0);
}

} // namespace
} // namespace kavro
