#include "captured_stderr.h"
#include "platform/system_volume.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kavro {

// ALSA's default device names a card that does not exist and the sound server a socket that
// does not exist, so there is no mixer whatever the machine has.
class NoMixerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("ALSA_CARD", "NoSuchCard", 1);
        setenv("PULSE_SERVER", "unix:/nonexistent/kavro-test/native", 1);
    }
};

TEST_F(NoMixerTest, VolumeIsUnreadableAndSaysNothing) {
    CapturedStderr captured;
    MixerVolume volume;
    EXPECT_EQ(volume.Get(), std::nullopt);
    volume.Set(0x80008000u);
    EXPECT_EQ(captured.text(), "");
}

} // namespace kavro
