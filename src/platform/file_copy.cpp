#include "platform/file_copy.h"

#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kavro {
namespace {

// What the kernel copies by itself at a time: large enough for the disk's speed, small enough
// for the progress to move on a slow CD.
constexpr std::size_t KernelBlock = 1 << 20;
// What is read and written at a time where the kernel cannot copy (from another file system): cp's
// size, which the processor's cache holds between the read and the write, as it would not hold
// a larger one.
constexpr std::size_t BufferSize = 128 << 10;
// Progress is told about this often, however small the pieces copied.
constexpr std::int64_t ReportEvery = 1 << 20;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// Errors that say only that the kernel cannot copy between these two files by itself.
bool KernelCopyUnsupported(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == EPERM;
}

bool Stopped() {
    errno = ECANCELED;
    return false;
}

// Copies from the two files' current offsets to the source's end: the kernel's own copy
// first, then reading and writing for what it could not do (other file systems, or files
// whose length the kernel does not know).
bool CopyData(int in, int out, const CopyProgress& progress) {
    std::int64_t copied = 0;
    std::int64_t reported = 0;
    const auto tell = [&](bool always) {
        if (!progress || (!always && copied - reported < ReportEvery))
            return true;
        reported = copied;
        return progress(copied);
    };
    for (;;) {
        const ssize_t done = ::copy_file_range(in, nullptr, out, nullptr, KernelBlock, 0);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0 && !KernelCopyUnsupported(errno))
            return false;
        if (done <= 0)
            break;
        copied += done;
        if (!tell(false))
            return Stopped();
    }
    std::unique_ptr<char[]> buffer;
    for (;;) {
        if (!buffer)
            buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
        const ssize_t got = ::read(in, buffer.get(), BufferSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return tell(true) || Stopped();
        if (!WriteAll(out, std::string_view(buffer.get(), static_cast<std::size_t>(got))))
            return false;
        copied += got;
        if (!tell(false))
            return Stopped();
    }
}

// Gives the finished copy its name, never in place of anything already there.
bool PutInPlace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A file system that cannot rename so: a second name for the copy, then the first dropped.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // Nor make a second name (FAT): look, then rename.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

bool CopyFileContents(std::string_view source, std::string_view target, std::string& error,
                      const CopyProgress& progress) {
    const auto failed = [&error] {
        error = std::strerror(errno);
        return false;
    };
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    Descriptor in(
        ::open(std::string(source).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (in.get() < 0 || ::fstat(in.get(), &info) != 0)
        return failed();
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return false;
    }
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL); // a larger read-ahead, as cp asks

    const std::string targetPath(target);
    std::string folder = std::filesystem::path(targetPath).parent_path().string();
    if (folder.empty())
        folder = ".";
    std::string temporary;
    Descriptor out(CreateTemporaryFile(folder, temporary));
    if (out.get() < 0)
        return failed();
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The target's blocks are taken at once rather than a page at a time as they are written,
    // which costs the file system more than the copying itself; its size still grows only as
    // bytes arrive. File systems that cannot do that are simply written.
    if (info.st_size > 0)
        ::fallocate(out.get(), FALLOC_FL_KEEP_SIZE, 0, info.st_size);
    // The file stays locked until it has its name: no other writer takes it for a stale one.
    // Like cp, the copy is left to the system's write-back rather than synced: syncing would
    // make copying several times slower than the disk's cached speed.
    const bool copied = ::fchmod(out.get(), 0666 & ~mask) == 0 &&
                        CopyData(in.get(), out.get(), progress) &&
                        PutInPlace(temporary, targetPath);
    if (!copied) {
        failed();
        ::unlink(temporary.c_str());
        return false;
    }
    if (!out.close())
        return failed();
    return true;
}

} // namespace kavro
