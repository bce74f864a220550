// A machine without any sound output: the default device fails to open with the output error.
#include "library_fixture.h"

#include <cstdlib>

namespace kavro::test {
namespace {

TEST_F(LibraryTest, NoSoundOutputIsOutputDeviceFailure) {
    // No sound server, and an ALSA configuration without devices, whatever this machine has.
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
    setenv("ALSA_CONFIG_PATH", folder.write("asound.conf", "").c_str(), 1);
    const std::string file = folder.file("in.mp3");
    ASSERT_TRUE(make_mp3(mp3_kinds().front(), 0.3, file));
    ASSERT_EQ(open_file(file), MPEGDLL_OK);
    SetOutputDevice(MPEGDLL_DEVICE_DEFAULT, nullptr);
    uint8_t ended = 0;
    EXPECT_EQ(Play(0, 0, &ended), 1);
    EXPECT_EQ(LastError(), MPEGDLL_ERR_OUTPUT);
    EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_OPENED);
    Restart();
    EXPECT_EQ(LastError(), MPEGDLL_ERR_MODE);
}

} // namespace
} // namespace kavro::test
