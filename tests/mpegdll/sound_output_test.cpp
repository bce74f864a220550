// The default sound output (device 0), reached through a PulseAudio daemon of the test's own
// with a null sink, so it runs on machines without a sound card.
#include "library_fixture.h"
#include "sound_server.h"

#include <cstdlib>
#include <filesystem>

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

} // namespace
} // namespace kavro::test
