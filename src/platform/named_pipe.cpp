#include "platform/named_pipe.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kavro {
namespace {

// Room for this much in the pipe, so that writer and reader take turns seldom.
constexpr int PipeBytes = 1 << 20;
constexpr std::size_t ReadBytes = 1 << 20;
// A writer that writes small blocks would wake the reader for each one. While a large pipe
// holds little, the reader waits this long for more instead: the writer never has to wait for
// it, and each read takes much.
constexpr auto GatherTime = std::chrono::milliseconds(1);

} // namespace

NamedPipe::NamedPipe() {
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "kavro-XXXXXX").string();
    if (ec || !::mkdtemp(folder.data())) {
        error_ = ec ? ec.value() : errno;
        return;
    }
    folder_ = folder;
    name_ = folder + "/pipe";
    if (::mkfifo(name_.c_str(), 0600) != 0) {
        error_ = errno;
        return;
    }
    // Opened without waiting for a writer, then reads wait for what it writes.
    fd_ = ::open(name_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0 || ::fcntl(fd_, F_SETFL, 0) != 0) {
        error_ = errno;
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        return;
    }
    ::fcntl(fd_, F_SETPIPE_SZ, PipeBytes); // a smaller pipe works too, with more turns
    capacity_ = ::fcntl(fd_, F_GETPIPE_SZ);
}

NamedPipe::~NamedPipe() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!name_.empty())
        ::unlink(name_.c_str());
    if (!folder_.empty())
        ::rmdir(folder_.c_str());
}

bool NamedPipe::readMore(std::string& text) {
    if (fd_ < 0)
        return false;
    int waiting = 0;
    if (capacity_ >= PipeBytes && ::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting < capacity_ / 4)
        std::this_thread::sleep_for(GatherTime);
    const std::size_t start = text.size();
    text.resize(start + ReadBytes);
    ssize_t got;
    do
        got = ::read(fd_, text.data() + start, ReadBytes);
    while (got < 0 && errno == EINTR);
    text.resize(start + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got < 0)
        error_ = errno;
    return got > 0;
}

} // namespace kavro
