// Layer II at low bit rates, where a joint-stereo header may set its bound above the subband
// limit: the decoder lowers the bound to the limit, and the library says nothing about it.
#include "captured_stderr.h"
#include "library_fixture.h"

namespace kavro::test {
namespace {

// Layer II stereo at 64 kbit/s and 48 kHz (8 subbands), made by sox with twolame, and the
// same frames marked joint stereo with a bound of 16 subbands, which decode to the same samples.
class LowRateLayerTwo : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        const std::string tone = folder.file("tone.wav");
        stereo = folder.file("stereo.mp2");
        ASSERT_EQ(run_program({"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", tone, "synth",
                               "1.5", "sine", "300", "sine", "500"}),
                  0);
        ASSERT_EQ(run_program({"sox", tone, "-C", "64", stereo}), 0) << "sox cannot write mp2";
        std::string frames = TempFolder::read(stereo);
        int marked = 0;
        for (size_t at = 0; at + 4 <= frames.size(); at += 192, ++marked) {
            ASSERT_EQ(frames.substr(at, 3), "\xff\xfd\x44")
                << "at " << at; // unprotected, no padding
            frames[at + 3] = static_cast<char>((frames[at + 3] & 0x0f) | 0x70);
        }
        ASSERT_GT(marked, 50);
        joint = folder.write("joint.mp2", frames);
    }

    std::string stereo;
    std::string joint;
};

TEST_F(LowRateLayerTwo, ABoundAboveTheLimitDecodesAsStereoWithoutAWord) {
    const std::optional<Pcm> reference = full_decode(stereo);
    ASSERT_TRUE(reference);
    CapturedStderr captured;
    ASSERT_EQ(open_file(joint), MPEGDLL_OK);
    EXPECT_EQ(GetLength(), reference->length_ms());
    EXPECT_TRUE(same_pcm(play_to_pcm(), reference->bytes));
    Close();
    EXPECT_EQ(captured.text(), "");
}

} // namespace
} // namespace kavro::test
