#include "captured_stderr.h"
#include "platform/stream_volume.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace kavro {

// The sound server's socket does not exist, whatever the machine has.
class NoSoundServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("PULSE_SERVER", "unix:/nonexistent/kavro-test/native", 1);
    }
};

// The volume is the program's own: without a server it is kept for the streams to come.
TEST_F(NoSoundServerTest, VolumeIsKeptAndNothingIsSaid) {
    CapturedStderr captured;
    {
        StreamVolume volume;
        EXPECT_EQ(volume.Get(), std::optional<std::uint32_t>(0xFFFFFFFFu));
        volume.Set(0x40008000u);
        // The connection's thread tries meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(volume.Get(), std::optional<std::uint32_t>(0x40008000u));
    }
    EXPECT_EQ(captured.text(), "");
}

} // namespace kavro
