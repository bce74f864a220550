#include "platform/files.h"

#include "platform/native_path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro {

bool FilePresent(std::string_view name) {
    if (name.empty())
        return false;
    struct stat info {};
    return ::stat(NativePath(name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool ReadWholeFile(std::string_view name, std::string& contents) {
    contents.clear();
    if (name.empty())
        return false;
    const int fd = ::open(NativePath(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    if (ok && info.st_size > 0)
        contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ok;
}

bool ReplaceFile(std::string_view name, std::string_view contents, std::string& error) {
    const std::string target = NativePath(name);
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Keep the permissions an existing file had; a new one gets the usual ones.
    struct stat info {};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, ::stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : (0666 & ~mask));

    const char* data = contents.data();
    std::size_t left = contents.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t put = ::write(fd, data, left);
        if (put < 0 && errno == EINTR)
            continue;
        ok = put > 0;
        if (ok) {
            data += put;
            left -= static_cast<std::size_t>(put);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    error = std::strerror(ok ? errno : writeErrno);
    ::unlink(temporary.c_str());
    return false;
}

} // namespace kavro
