#include "platform/files.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kavro {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool Replace(const std::string& name, const std::string& contents) {
    std::string error;
    return ReplaceFile(name, contents, error);
}

// Feeds a pipe to whoever opens it for reading, until stopped: a reader that waits for a
// writer is not kept waiting for ever, and gets something to read.
class PipeFeeder {
public:
    explicit PipeFeeder(std::string name)
        : name_(std::move(name)), thread_([this] {
              while (!stop_) {
                  const int fd = ::open(name_.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      [[maybe_unused]] auto put = ::write(fd, "[KAVRO]\nCD=E:\\\n", 15);
                      ::close(fd);
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~PipeFeeder() {
        stop_ = true;
        thread_.join();
    }

private:
    std::string name_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(FilesTest, OnlyRegularFilesAreRead) {
    TempFolder folder;
    const std::string pipe = folder.file("fifo.lst");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string sub = folder.file("sub.lst");
    fs::create_directory(sub);
    for (const std::string& name : {pipe, sub, "/dev/null"s}) {
        PipeFeeder feeder(pipe);
        std::string contents = "old";
        EXPECT_FALSE(ReadWholeFile(name, contents)) << name;
        EXPECT_EQ(contents, "") << name;
    }
    std::string contents;
    EXPECT_TRUE(ReadWholeFile(folder.write("plain.lst", "text"), contents));
    EXPECT_EQ(contents, "text");
}

// A name with a NUL inside names no file, not the file named by its part before the NUL.
TEST(FilesTest, NameWithANulNamesNoFile) {
    TempFolder folder;
    const std::string file = folder.write("f.mp3", "tune");
    for (const std::string& name : {file + "\0.txt"s, file + "\0"s, "\0"s + file}) {
        EXPECT_FALSE(FilePresent(name));
        std::string contents;
        EXPECT_FALSE(ReadWholeFile(name, contents));
        EXPECT_FALSE(Replace(name, "new"));
    }
    EXPECT_EQ(TempFolder::read(file), "tune");
    EXPECT_EQ(Entries(folder.path()), (std::set<std::string>{"f.mp3"}));
    EXPECT_TRUE(FilePresent(file));
}

TEST(FilesTest, ReplacingANewNameLeavesADifferentlyCasedFile) {
    TempFolder folder;
    const std::string upper = folder.write("BEST.M3C", "old");
    ASSERT_TRUE(Replace(folder.file("best.m3c"), "new"));
    EXPECT_EQ(TempFolder::read(upper), "old");
    EXPECT_EQ(TempFolder::read(folder.file("best.m3c")), "new");
}

// A name from the system is used exactly as given: a backslash is a character of a folder's
// name, never a separator, and no folder is matched without regard to case.
TEST(FilesTest, ANativeNameIsUsedAsGiven) {
    TempFolder folder;
    const std::string unrelated = folder.write("b/s/x.m3c", "unrelated");
    folder.write("b\\s/keep", "");
    folder.write("Lists/ROCK.LST", "rock");
    ASSERT_TRUE(Replace(folder.file("b\\s/x.m3c"), "new"));
    EXPECT_EQ(TempFolder::read(folder.file("b\\s/x.m3c")), "new");
    EXPECT_EQ(TempFolder::read(unrelated), "unrelated");
    std::string contents;
    EXPECT_TRUE(ReadWholeFile(folder.file("b\\s/x.m3c"), contents));
    EXPECT_EQ(contents, "new");
    for (const std::string& other : {"b\\s\\x.m3c", "LISTS/ROCK.LST", "Lists\\ROCK.LST"}) {
        EXPECT_FALSE(FilePresent(folder.file(other))) << other;
        EXPECT_FALSE(ReadWholeFile(folder.file(other), contents)) << other;
    }
    EXPECT_FALSE(Replace(folder.file("LISTS/rock.lst"), "new rock"));
    EXPECT_EQ(Entries(folder.path() / "Lists"), (std::set<std::string>{"ROCK.LST"}));
}

struct LinkCase {
    const char* label;
    std::string link;   // where the link points, as stored in it
    std::string target; // the file that is written, below the folder
    bool exists;        // whether the target exists before
};

// Saving through a symbolic link writes the file the link names; the link stays a link.
TEST(FilesTest, ReplacingThroughALinkWritesTheFileItNames) {
    const LinkCase cases[] = {
        {"relative", "real.lst", "real.lst", true},
        {"into a folder", "data/real.lst", "data/real.lst", true},
        {"dangling", "data/new.lst", "data/new.lst", false},
        {"link to a link", "second.lnk", "data/real.lst", true},
    };
    for (const LinkCase& c : cases) {
        TempFolder folder;
        fs::create_directory(folder.path() / "data");
        if (c.exists)
            folder.write(c.target, "old");
        fs::create_symlink("data/real.lst", folder.path() / "second.lnk");
        const fs::path link = folder.path() / "list.lnk";
        fs::create_symlink(c.link, link);
        ASSERT_TRUE(Replace(link.string(), "new")) << c.label;
        EXPECT_TRUE(fs::is_symlink(link)) << c.label;
        EXPECT_EQ(fs::read_symlink(link), c.link) << c.label;
        EXPECT_EQ(TempFolder::read(folder.file(c.target)), "new") << c.label;
    }
    TempFolder folder;
    const std::string real = folder.write("elsewhere/real.lst", "old");
    fs::create_symlink(real, folder.path() / "absolute.lnk");
    ASSERT_TRUE(Replace(folder.file("absolute.lnk"), "new"));
    EXPECT_EQ(TempFolder::read(real), "new");
    EXPECT_EQ(Entries(folder.path() / "elsewhere"), (std::set<std::string>{"real.lst"}));
}

// A link in a folder of others is followed only where the kernel's fs.protected_symlinks would
// follow it: in a sticky folder that everyone may write, a link of another user than the
// folder's owner or the one saving is replaced itself, and the file it names is left alone.
TEST(FilesTest, LinksPlantedInASharedFolderAreReplacedNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting a link of another user takes root";
    constexpr uid_t Other = 4242, FolderOwner = 4343;
    const struct {
        const char* label;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky folder open to all", 01777, 0, Other, false},
        {"the user's own link there", 01777, 0, 0, true},
        {"the folder owner's link there", 01777, FolderOwner, FolderOwner, true},
        {"another user's link in a folder that is not sticky", 0777, 0, Other, true},
        {"another user's link in a sticky folder of one owner", 01755, 0, Other, true},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string victim = folder.write("victim.txt", "precious");
        const fs::path shared = folder.path() / "shared";
        fs::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        const fs::path link = shared / "playlist.m3u";
        fs::create_symlink(victim, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        EXPECT_EQ(InspectTarget(link.string()).kind,
                  c.followed ? TargetFile::File : TargetFile::Other)
            << c.label;
        ASSERT_TRUE(Replace(link.string(), "list")) << c.label;
        EXPECT_EQ(fs::is_symlink(link), c.followed) << c.label;
        EXPECT_EQ(TempFolder::read(victim), c.followed ? "list" : "precious") << c.label;
        EXPECT_EQ(TempFolder::read(link.string()), "list") << c.label;
    }
}

// What a name holds for a file to be written: its own name exactly, links as a save follows
// them.
TEST(FilesTest, InspectTargetTellsWhatTheNameHolds) {
    TempFolder folder;
    folder.write("Song.mp3", "12345");
    fs::create_directory(folder.path() / "folder.mp3");
    ASSERT_EQ(mkfifo(folder.file("pipe.mp3").c_str(), 0600), 0);
    fs::create_symlink("Song.mp3", folder.path() / "link.mp3");
    fs::create_symlink("nowhere.mp3", folder.path() / "dangling.mp3");
    const struct {
        const char* name;
        TargetFile::Kind kind;
        std::int64_t size;
    } cases[] = {
        {"Song.mp3", TargetFile::File, 5},         {"song.mp3", TargetFile::None, 0},
        {"link.mp3", TargetFile::File, 5},         {"dangling.mp3", TargetFile::Other, 0},
        {"folder.mp3", TargetFile::Other, 0},      {"pipe.mp3", TargetFile::Other, 0},
        {"missing/Song.mp3", TargetFile::None, 0},
    };
    for (const auto& c : cases) {
        const TargetFile found = InspectTarget(folder.file(c.name));
        EXPECT_EQ(found.kind, c.kind) << c.name;
        EXPECT_EQ(found.size, c.size) << c.name;
    }
}

TEST(FilesTest, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const std::string name = folder.write("list.m3c", "old");
    fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(Replace(name, "new"));
    EXPECT_EQ(fs::status(name).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Entries(folder.path()), (std::set<std::string>{"list.m3c"}));
}

// The temporary name does not grow with the target's, so every name the file system allows
// can be saved.
TEST(FilesTest, NamesAsLongAsTheFileSystemAllowsCanBeReplaced) {
    TempFolder folder;
    for (std::size_t length : {248u, 249u, 250u, 255u}) {
        const std::string name = folder.file(std::string(length - 4, 'n') + ".lst");
        EXPECT_TRUE(Replace(name, "new")) << length;
        EXPECT_TRUE(Replace(name, "again")) << length;
        EXPECT_EQ(TempFolder::read(name), "again") << length;
    }
    EXPECT_EQ(Entries(folder.path()).size(), 4u);
}

// A save that was killed leaves its temporary file; the next save beside it removes it, but
// not the temporary file of a save still under way, nor files that only look alike.
TEST(FilesTest, StaleTemporaryFilesAreRemovedByTheNextSave) {
    TempFolder folder;
    folder.write(".kavro-a1B2c3.tmp", "left by a killed save");
    const std::string busy = folder.write(".kavro-busy00.tmp", "a save under way");
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    folder.write(".kavro-toolong.tmp", "not ours");
    folder.write("list.m3c.a1B2c3", "not ours");
    fs::create_directory(folder.path() / ".kavro-folder.tmp");

    ASSERT_TRUE(Replace(folder.file("list.m3c"), "new"));
    ::close(held);
    EXPECT_EQ(Entries(folder.path()),
              (std::set<std::string>{".kavro-busy00.tmp", ".kavro-toolong.tmp", "list.m3c.a1B2c3",
                                     ".kavro-folder.tmp", "list.m3c"}));
}

TEST(FilesTest, FailedReplaceKeepsTheOldFile) {
    TempFolder folder;
    const std::string sub = folder.file("sub");
    fs::create_directory(sub);
    std::string error;
    EXPECT_FALSE(ReplaceFile(sub, "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_FALSE(Replace(folder.file("missing/x.lst"), "x"));
    EXPECT_EQ(Entries(folder.path()), (std::set<std::string>{"sub"}));
}

TEST(FilesTest, AHeaderWrittenLastStandsFirst) {
    TempFolder folder;
    const std::string name = folder.file("track.wav");
    std::string error;
    std::size_t bodyBytes = 0;
    const auto body = [&](const WriteBlock& put) {
        bodyBytes = 0;
        for (const std::string_view block : {"one ", "two ", "three"}) {
            if (!put(block))
                return false;
            bodyBytes += block.size();
        }
        return true;
    };
    for (const FileSync sync : {FileSync::Durable, FileSync::WhenTheSystemWrites}) {
        ASSERT_TRUE(ReplaceFileWithHeader(
            name, 6, body, [&] { return "[" + std::to_string(bodyBytes) + "B] "; }, error, sync))
            << error;
        EXPECT_EQ(TempFolder::read(name), "[13B] one two three");
        EXPECT_EQ(Entries(folder.path()), (std::set<std::string>{"track.wav"}));
    }
    // A header of another size than promised, or a body that fails, leaves the file as it was.
    EXPECT_FALSE(ReplaceFileWithHeader(
        name, 6, body, [] { return "short"s; }, error));
    EXPECT_FALSE(ReplaceFileWithHeader(
        name, 6, [](const WriteBlock&) { return false; }, [] { return "123456"s; }, error));
    EXPECT_EQ(TempFolder::read(name), "[13B] one two three");
    EXPECT_EQ(Entries(folder.path()), (std::set<std::string>{"track.wav"}));
}

TEST(FilesTest, MakeExecutableAddsRunningForThoseWhoRead) {
    TempFolder folder;
    for (const auto& [before, after] : std::vector<std::pair<mode_t, mode_t>>{
             {0644, 0755}, {0600, 0700}, {0640, 0750}, {0755, 0755}, {0200, 0200}}) {
        const std::string name = folder.write("run.sh", "#!/bin/sh\n");
        ASSERT_EQ(::chmod(name.c_str(), before), 0);
        EXPECT_TRUE(MakeExecutable(name));
        struct stat info {};
        ASSERT_EQ(::stat(name.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, after) << std::oct << before;
    }
    EXPECT_FALSE(MakeExecutable(folder.file("missing.sh")));
}

} // namespace
} // namespace kavro
