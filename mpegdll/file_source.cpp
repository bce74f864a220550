/*
 * Gives libmpg123 read and seek functions over a regular file, served from one cached block. Both
 * work on a shared position: seeking only moves it, and reading copies from the block while the
 * position lies inside it, or else refills the block from that position. Short seeks within the
 * block therefore cost no system call.
 */
#include "file_source.h"

#include "failure.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro::mpegdll {

FileSource::FileSource(const std::string& path) : block_(new unsigned char[block_size]) {
    // Only a regular file is read: without O_NONBLOCK, opening a fifo would wait for a writer
    // (the flag changes nothing for a regular file).
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (fd_ < 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        // The destructor does not run when a constructor throws, so the descriptor is closed here.
        if (fd_ >= 0)
            ::close(fd_);
        fail(MPEGDLL_ERR_INPUT);
    }
    size_ = status.st_size;
}

FileSource::~FileSource() {
    ::close(fd_);
}

ssize_t FileSource::read(void* self, void* buffer, size_t count) {
    auto& s = *static_cast<FileSource*>(self);
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < count) {
        // The block covers block_start_ up to, not including, end. With 262144 bytes from offset
        // 0, a read of 400 at 262000 takes 144 here, then refills at 262144 for the other 256.
        const off_t end = s.block_start_ + static_cast<off_t>(s.block_bytes_);
        if (s.position_ >= s.block_start_ && s.position_ < end) {
            const auto offset = static_cast<size_t>(s.position_ - s.block_start_);
            const size_t taken = std::min(count - done, s.block_bytes_ - offset);
            std::memcpy(out + done, s.block_.get() + offset, taken);
            done += taken;
            s.position_ += static_cast<off_t>(taken);
            continue;
        }
        ssize_t got = 0;
        do
            got = ::pread(s.fd_, s.block_.get(), block_size, s.position_);
        while (got < 0 && errno == EINTR);
        // Bytes already copied are delivered first; -1 is returned only when there are none.
        if (got < 0)
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        s.block_start_ = s.position_;
        s.block_bytes_ = static_cast<size_t>(got);
        if (got == 0)
            break;
    }
    return static_cast<ssize_t>(done);
}

off_t FileSource::lseek(void* self, off_t offset, int whence) {
    auto& s = *static_cast<FileSource*>(self);
    off_t base = 0;
    switch (whence) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = s.position_;
        break;
    case SEEK_END:
        base = s.size_;
        break;
    default:
        return -1;
    }
    // Refuses a position before the start without forming the sum: with size 1000, SEEK_END
    // accepts -1000 and rejects -1001. A position past the end is allowed.
    if (offset < -base)
        return -1;
    s.position_ = base + offset;
    return s.position_;
}

} // namespace kavro::mpegdll
