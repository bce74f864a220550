#include "platform/file_copy.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kavro {
namespace {

namespace fs = std::filesystem;

TEST(CopyFileContents, CopiesWholeFilesAndReplacesTheTarget) {
    TempFolder folder;
    std::string data;
    for (int i = 0; i < (5 << 20) / 7; ++i)
        data += "kavro.."; // several blocks, not a whole number of them
    const std::string source = folder.write("in/Song.mp3", data);
    const std::string target = folder.write("out/song.mp3", "older and longer than nothing");
    std::vector<std::int64_t> reports;
    ASSERT_TRUE(CopyFileContents(folder.path().string() + "\\IN\\song.MP3", target,
                                 [&](std::int64_t copied) {
                                     reports.push_back(copied);
                                     return true;
                                 }));
    EXPECT_TRUE(TempFolder::read(target) == data);
    ASSERT_GE(reports.size(), 5u);
    EXPECT_EQ(reports.back(), static_cast<std::int64_t>(data.size()));
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "out"), {}), 1);

    ASSERT_TRUE(CopyFileContents(folder.file("in/Song.mp3"), folder.file("out/empty.mp3")));
    const std::string empty = folder.write("in/empty.mp3", "");
    ASSERT_TRUE(CopyFileContents(empty, folder.file("out/empty.mp3")));
    EXPECT_EQ(fs::file_size(folder.file("out/empty.mp3")), 0u);
}

TEST(CopyFileContents, CopiesFilesTheKernelCannotCopyByItself) {
    // Files whose length the kernel does not know are copied by reading them.
    TempFolder folder;
    ASSERT_TRUE(CopyFileContents("/proc/self/status", folder.file("status")));
    EXPECT_TRUE(TempFolder::read(folder.file("status")).starts_with("Name:"));
}

TEST(CopyFileContents, NewFilesGetTheUsualPermissions) {
    TempFolder folder;
    const std::string source = folder.write("in.mp3", "x");
    fs::permissions(source, fs::perms::owner_read); // as on a CD
    ASSERT_TRUE(CopyFileContents(source, folder.file("out.mp3")));
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(folder.file("out.mp3")).permissions()), 0666 & ~mask);
}

TEST(CopyFileContents, FailuresLeaveNothingBehind) {
    TempFolder folder;
    const std::string source = folder.write("in.mp3", std::string(3 << 20, 'x'));
    fs::create_directories(folder.path() / "dir.mp3");
    ASSERT_EQ(mkfifo(folder.file("pipe.mp3").c_str(), 0600), 0);
    fs::create_directories(folder.path() / "out");
    const std::string out = folder.file("out/copy.mp3");
    EXPECT_FALSE(CopyFileContents(folder.file("missing.mp3"), out));
    EXPECT_FALSE(CopyFileContents(folder.file("dir.mp3"), out));
    EXPECT_FALSE(CopyFileContents(folder.file("pipe.mp3"), out));
    EXPECT_FALSE(CopyFileContents(source, folder.file("no folder/copy.mp3")));
    EXPECT_FALSE(CopyFileContents(source, out, [](std::int64_t copied) { return copied < 1; }));
    EXPECT_TRUE(fs::is_empty(folder.path() / "out"));
}

} // namespace
} // namespace kavro
