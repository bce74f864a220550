/*
 * Checks that FileSizeOf gives the byte count of a regular file, zero for an empty one, and -1 for
 * a folder, a pipe or a name that does not match exactly. The files are made in a TempFolder and
 * asked for by full path.
 */
#include "platform/files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace kavro {
namespace {

TEST(FileSizeOf, RegularFilesOnlyNamedAsGiven) {
    TempFolder folder;
    folder.write("CD/Song.mp3", "12345");
    folder.write("CD/empty.mp3", "");
    std::filesystem::create_directories(folder.path() / "CD/folder.mp3");
    ASSERT_EQ(mkfifo(folder.file("CD/pipe.mp3").c_str(), 0600), 0);
    const std::string root = folder.path().string();
    EXPECT_EQ(FileSizeOf(root + "/CD/Song.mp3"), 5);
    EXPECT_EQ(FileSizeOf(root + "\\CD\\Song.mp3"), -1); // a native name: no separators in it
    EXPECT_EQ(FileSizeOf(root + "/cd/SONG.MP3"), -1);
    EXPECT_EQ(FileSizeOf(root + "/CD/empty.mp3"), 0);
    EXPECT_EQ(FileSizeOf(root + "/CD/folder.mp3"), -1);
    EXPECT_EQ(FileSizeOf(root + "/CD/pipe.mp3"), -1);
    EXPECT_EQ(FileSizeOf(root + "/CD/none.mp3"), -1);
}

TEST(FileSizeOf, SizesBeyondTwoGibibytesStayWhole) {
    TempFolder folder;
    const std::string file = folder.write("big.mp3", "");
    // The size is 5368709127; cut to 32 bits it would read 1073741831, still a plausible positive
    // size.
    std::filesystem::resize_file(file, (std::uintmax_t{5} << 30) + 7); // sparse: no disk used
    EXPECT_EQ(FileSizeOf(file), (std::int64_t{5} << 30) + 7);
}

} // namespace
} // namespace kavro
