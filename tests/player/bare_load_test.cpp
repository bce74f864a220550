// The test program of this file has no decoder library beside it, so a bare name finds nothing.

#include "fake_decoder.h"
#include "player/mpeg_player.h"

#include <gtest/gtest.h>

namespace kavro::test {
namespace {

class NoLibraryBesideTest : public ::testing::TestWithParam<std::string> {};

TEST_P(NoLibraryBesideTest, CannotLoad) {
    TMPEGPlayer player;
    player.SetPathToDLL(GetParam());
    try {
        player.LoadDLL();
        FAIL() << "loaded";
    } catch (const TMPEGError& error) {
        EXPECT_STREQ(error.what(), "Can't load MPEG library");
        EXPECT_EQ(error.ErrorCode, 0);
    }
    EXPECT_THROW(player.Open(), TMPEGError);
}

INSTANTIATE_TEST_SUITE_P(Paths, NoLibraryBesideTest,
                         ::testing::Values("", "/nonexistent/folder", "C:"));

TEST(NoLibraryBeside, PathToDLLStillLoads) {
    TMPEGPlayer player;
    player.SetPathToDLL(FakeDecoderFolder());
    player.LoadDLL();
    EXPECT_TRUE(LibraryLoaded(FakeDecoderFolder() + "/libmpegdll.so"));
    player.UnloadDLL();
}

} // namespace
} // namespace kavro::test
