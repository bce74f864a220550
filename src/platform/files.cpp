#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kavro {
namespace {

// Temporary files are named after the program, not after the target, so that a target name
// as long as the file system allows still leaves room for them.
constexpr std::string_view TemporaryPrefix = ".kavro-";
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::size_t TemporaryRandom = 6; // the X's that mkstemps fills in

bool NamesAFile(std::string_view name) {
    return !name.empty() && name.find('\0') == std::string_view::npos;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Whether the link at path (whose own status is link) may be followed, by the rule of the
// kernel's fs.protected_symlinks: in a sticky folder that everyone may write, only a link that
// belongs to the user or to the folder's owner.
bool MayFollow(const std::string& path, const struct stat& link) {
    struct stat folder {};
    if (::stat(FolderOf(path).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The file that path names once symbolic links are followed where they may be; a dangling link
// names the file it would point to, a link that may not be followed names itself.
bool FollowLinks(std::string& path, std::string& error) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode) || !MayFollow(path, info))
            return true;
        std::error_code ec;
        fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        if (target.is_relative())
            target = fs::path(path).parent_path() / target;
        path = target.string();
    }
    error = std::strerror(ELOOP);
    return false;
}

bool IsTemporaryName(std::string_view name) {
    return name.size() == TemporaryPrefix.size() + TemporaryRandom + TemporarySuffix.size() &&
           name.starts_with(TemporaryPrefix) && name.ends_with(TemporarySuffix);
}

bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

} // namespace

// A save holds a lock on its temporary file until the file is renamed, so a temporary file
// that can be locked belongs to a save that ended without finishing.
void RemoveStaleTemporaryFiles(const std::string& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsTemporaryName(it->path().filename().string()))
            continue;
        const std::string name = it->path().string();
        const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::stat(name.c_str(), &named) == 0 &&
            SameFile(opened, named))
            ::unlink(name.c_str());
        ::close(fd);
    }
}

int CreateTemporaryFile(const std::string& folder, std::string& name) {
    RemoveStaleTemporaryFiles(folder);
    for (;;) {
        name =
            (fs::path(folder) / (std::string(TemporaryPrefix) + std::string(TemporaryRandom, 'X') +
                                 std::string(TemporarySuffix)))
                .string();
        const int fd = ::mkstemps(name.data(), static_cast<int>(TemporarySuffix.size()));
        if (fd < 0)
            return -1;
        // Another save may have taken it for a stale one between its creation and the lock.
        struct stat opened {};
        struct stat named {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 &&
            ::stat(name.c_str(), &named) == 0 && SameFile(opened, named))
            return fd;
        ::close(fd);
    }
}

bool WriteAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t put = ::write(fd, data, left);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        left -= static_cast<std::size_t>(put);
    }
    return true;
}

// Makes a rename in folder durable. File systems that cannot sync a folder say EINVAL.
bool FilePresent(std::string_view name) {
    if (!NamesAFile(name))
        return false;
    struct stat info {};
    return ::stat(std::string(name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::int64_t FileSizeOf(std::string_view name) {
    struct stat status {};
    if (::stat(std::string(name).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return status.st_size;
}

std::optional<FileStamp> StampOf(std::string_view name) {
    struct stat status {};
    if (!NamesAFile(name) || ::stat(std::string(name).c_str(), &status) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = S_ISREG(status.st_mode) ? status.st_size : -1;
    stamp.changedNs = std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return stamp;
}

std::size_t MaxPathLength() {
    return PATH_MAX - 1; // the limit counts the closing NUL
}

TargetFile InspectTarget(std::string_view name) {
    if (!NamesAFile(name))
        return {TargetFile::Other};
    const std::string path(name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return {errno == ENOENT ? TargetFile::None : TargetFile::Other};
    if (S_ISLNK(info.st_mode) && (!MayFollow(path, info) || ::stat(path.c_str(), &info) != 0))
        return {TargetFile::Other};
    if (!S_ISREG(info.st_mode))
        return {TargetFile::Other};
    return {TargetFile::File, static_cast<std::int64_t>(info.st_size)};
}

FileBlocks::~FileBlocks() {
    if (fd_ >= 0)
        ::close(fd_);
}

int OpenRegularFile(std::string_view name) {
    if (!NamesAFile(name))
        return -1;
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const int fd = ::open(std::string(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void CloseDescriptor(int fd) {
    ::close(fd);
}

bool FileBlocks::open(std::string_view name) {
    if (fd_ >= 0)
        ::close(fd_);
    error_ = 0;
    size_ = 0;
    fd_ = OpenRegularFile(name);
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0)
        return false;
    size_ = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    return true;
}

bool FileBlocks::readMore(std::string& text) {
    if (fd_ < 0 || error_ != 0)
        return false;
    const std::size_t start = text.size();
    text.resize(start + BlockSize);
    ssize_t got;
    do
        got = ::read(fd_, text.data() + start, BlockSize);
    while (got < 0 && errno == EINTR);
    text.resize(start + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got < 0)
        error_ = errno;
    return got > 0;
}

bool ReadWholeFile(std::string_view name, std::string& contents) {
    contents.clear();
    FileBlocks file;
    if (!file.open(name))
        return false;
    contents.reserve(file.size() + FileBlocks::BlockSize);
    while (file.readMore(contents)) {
    }
    if (file.failed())
        contents.clear();
    return !file.failed();
}

bool ReplaceFile(std::string_view name, std::string_view contents, std::string& error) {
    return ReplaceFileBy(
        name, [contents](const WriteBlock& put) { return put(contents); }, error);
}

bool ReplaceFileBy(std::string_view name, const std::function<bool(const WriteBlock&)>& write,
                   std::string& error, FileSync sync) {
    return ReplaceFileWithHeader(name, 0, write, nullptr, error, sync);
}

bool ReplaceFileWithHeader(std::string_view name, std::size_t headerSize,
                           const std::function<bool(const WriteBlock&)>& write,
                           const std::function<std::string()>& header, std::string& error,
                           FileSync sync) {
    if (!NamesAFile(name)) {
        error = std::strerror(ENOENT);
        return false;
    }
    std::string target(name);
    if (!FollowLinks(target, error))
        return false;
    fs::path folder = fs::path(target).parent_path();
    if (folder.empty())
        folder = ".";
    std::string temporary;
    const int fd = CreateTemporaryFile(folder.string(), temporary);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Keep the permissions an existing file had; a new one, or one in place of a link that is
    // not followed, gets the usual ones.
    struct stat info {};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool existing = ::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    ::fchmod(fd, existing ? (info.st_mode & 07777) : (0666 & ~mask));

    const auto putHeader = [&] {
        if (headerSize == 0)
            return true;
        const std::string bytes = header();
        return bytes.size() == headerSize &&
               ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(headerSize);
    };
    // The lock is held until the rename, so no other save takes the file for a stale one.
    bool ok = false;
    try {
        ok = ::lseek(fd, static_cast<off_t>(headerSize), SEEK_SET) >= 0 &&
             write([fd](std::string_view block) { return WriteAll(fd, block); }) && putHeader() &&
             (sync != FileSync::Durable || ::fsync(fd) == 0) &&
             ::rename(temporary.c_str(), target.c_str()) == 0;
    } catch (...) {
        ::unlink(temporary.c_str());
        ::close(fd);
        throw;
    }
    if (!ok) {
        error = std::strerror(errno);
        ::unlink(temporary.c_str());
    } else if (sync == FileSync::Durable && !SyncFolder(folder)) {
        error = std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    return ok;
}

bool MakeExecutable(std::string_view name) {
    if (!NamesAFile(name))
        return false;
    const std::string path(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    const mode_t readers = info.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
    return ::chmod(path.c_str(), (info.st_mode & 07777) | (readers >> 2)) == 0;
}

} // namespace kavro
