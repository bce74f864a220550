/*
 * Tries CopyFileContents on real files: the bytes copied, the progress reports, the new file's
 * permissions and the reason given for each failure. On failure it returns false and puts the
 * reason in error, which for a system error is the text of strerror. The optional callback gets
 * the bytes copied so far and cancels the copy by returning false. Several tests look through the
 * whole out folder, so a leftover partial file would show up as well.
 */
#include "platform/file_copy.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

namespace kavro {
namespace {

namespace fs = std::filesystem;

TEST(CopyFileContents, CopiesWholeFiles) {
    TempFolder folder;
    std::string data;
    // 748982 rounds of 7 bytes make 5242874, 6 short of 5 MiB, and no power of two above 2 divides
    // that.
    for (int i = 0; i < (5 << 20) / 7; ++i)
        data += "kavro.."; // several blocks, not a whole number of them
    const std::string source = folder.write("in/Song.mp3", data);
    fs::create_directories(folder.path() / "out");
    const std::string target = folder.file("out/song.mp3");
    std::vector<std::int64_t> reports;
    std::string error;
    ASSERT_TRUE(CopyFileContents(source, target, error, [&](std::int64_t copied) {
        reports.push_back(copied);
        return true;
    }));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two strings of 5 MB.
    EXPECT_TRUE(TempFolder::read(target) == data);
    // The reports are running totals, not block sizes: they never fall, and the last equals the
    // file's size.
    ASSERT_GE(reports.size(), 5u);
    EXPECT_EQ(reports.back(), static_cast<std::int64_t>(data.size()));
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "out"), {}), 1);

    // With no bytes to copy, the target must still be created.
    const std::string empty = folder.write("in/empty.mp3", "");
    ASSERT_TRUE(CopyFileContents(empty, folder.file("out/empty.mp3"), error));
    EXPECT_EQ(fs::file_size(folder.file("out/empty.mp3")), 0u);
}

// Whatever holds the target's name stays as it was, a link and the file it names included.
TEST(CopyFileContents, NeverReplacesAnything) {
    TempFolder folder;
    const std::string source = folder.write("in.mp3", "new");
    const std::string older = folder.write("out/song.mp3", "older");
    const std::string named = folder.write("elsewhere.txt", "keep");
    fs::create_symlink(named, folder.path() / "out/link.mp3");
    // A check that follows links finds nothing here, yet the name is taken. The copy must refuse
    // it and not create the missing file through the link.
    fs::create_symlink(folder.path() / "nowhere", folder.path() / "out/dangling.mp3");
    for (const char* name : {"out/song.mp3", "out/link.mp3", "out/dangling.mp3"}) {
        std::string error;
        EXPECT_FALSE(CopyFileContents(source, folder.file(name), error)) << name;
        EXPECT_EQ(error, std::strerror(EEXIST)) << name;
    }
    EXPECT_EQ(TempFolder::read(older), "older");
    EXPECT_EQ(TempFolder::read(named), "keep");
    EXPECT_TRUE(fs::is_symlink(folder.path() / "out/dangling.mp3"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "out"), {}), 3);
}

TEST(CopyFileContents, CopiesFilesTheKernelCannotCopyByItself) {
    // Files whose length the kernel does not know are copied by reading them.
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(CopyFileContents("/proc/self/status", folder.file("status"), error));
    EXPECT_TRUE(TempFolder::read(folder.file("status")).starts_with("Name:"));
}

TEST(CopyFileContents, NewFilesGetTheUsualPermissions) {
    TempFolder folder;
    const std::string source = folder.write("in.mp3", "x");
    fs::permissions(source, fs::perms::owner_read); // as on a CD
    std::string error;
    ASSERT_TRUE(CopyFileContents(source, folder.file("out.mp3"), error));
    // umask() tells the old mask only by setting a new one, so it is put back at once. A mask of
    // 022 makes the expected mode 0644, whatever the source's mode.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(folder.file("out.mp3")).permissions()), 0666 & ~mask);
}

TEST(CopyFileContents, FailuresLeaveNothingBehind) {
    TempFolder folder;
    const std::string source = folder.write("in.mp3", std::string(3 << 20, 'x'));
    fs::create_directories(folder.path() / "dir.mp3");
    // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo(folder.file("pipe.mp3").c_str(), 0600), 0);
    fs::create_directories(folder.path() / "out");
    const std::string out = folder.file("out/copy.mp3");
    // An empty progress means no callback. The 256 letters are one more than the 255 bytes Linux
    // allows in a file name, and the last case cancels at the first report of any bytes.
    struct Case {
        std::string source, target, reason;
        CopyProgress progress;
    } cases[] = {
        {folder.file("missing.mp3"), out, std::strerror(ENOENT), {}},
        {folder.file("dir.mp3"), out, "not a regular file", {}},
        {folder.file("pipe.mp3"), out, "not a regular file", {}},
        {source, folder.file("no folder/copy.mp3"), std::strerror(ENOENT), {}},
        {source, folder.file("out/") + std::string(256, 'n'), std::strerror(ENAMETOOLONG), {}},
        {source, out, std::strerror(ECANCELED), [](std::int64_t copied) { return copied < 1; }},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CopyFileContents(c.source, c.target, error, c.progress)) << c.source;
        EXPECT_EQ(error, c.reason) << c.source << " to " << c.target;
    }
    // The cancelled copy had already copied some bytes, so this also proves that its partial
    // output is gone.
    EXPECT_TRUE(fs::is_empty(folder.path() / "out"));
}

} // namespace
} // namespace kavro
