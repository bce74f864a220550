#include "output.h"

#include "failure.h"

#include <out123.h>

#include <algorithm>
#include <cerrno>

namespace kavro::mpegdll {

namespace {

// Sound servers and the kernel's devices only: the other modules of libout123's default list
// (JACK, PortAudio, OpenAL, NAS) print to the terminal or hang when there is no server, and
// its dummy module would take a missing device for a working one.
constexpr const char* sound_modules = "pulse,alsa,oss";
constexpr const char* file_module = "raw";

} // namespace

Output::Output() : handle_(out123_new()) {
    if (!handle_)
        fail(MPEGDLL_ERR_INTERNAL);
    // Without KEEP_PLAYING (a default that setting the flags clears) a write is cut at the
    // device's block size: a pause's held audio, resumed in one write, would fail.
    out123_param_int(handle_, OUT123_FLAGS, OUT123_QUIET | OUT123_KEEP_PLAYING);
    // The sound server's mixer shows the stream under the program's name rather than the
    // output library's.
    out123_param_string(handle_, OUT123_NAME, program_invocation_short_name);
}

Output::~Output() {
    release();
    out123_del(handle_);
}

void Output::open(int device, const std::string& file, long rate, int channels) {
    const bool to_file = device == MPEGDLL_DEVICE_PCMFILE;
    if (open_ && !to_file && device_ != MPEGDLL_DEVICE_PCMFILE && rate == rate_ &&
        channels == channels_) {
        if (unheard_frames() == 0)
            restart_clock();
        return;
    }
    // The end of the last stream is heard before the device takes another format.
    if (open_ && plays_on())
        out123_drain(handle_);
    release();
    // The raw module writes to standard output when it gets no name.
    if (to_file && file.empty())
        fail(MPEGDLL_ERR_OUTPUT);
    if (out123_open(handle_, to_file ? file_module : sound_modules,
                    to_file ? file.c_str() : nullptr) != OUT123_OK)
        fail(MPEGDLL_ERR_OUTPUT);
    if (out123_start(handle_, rate, channels, MPG123_ENC_SIGNED_16) != OUT123_OK) {
        out123_close(handle_);
        fail(MPEGDLL_ERR_OUTPUT);
    }
    long properties = 0;
    out123_getparam_int(handle_, OUT123_PROPFLAGS, &properties);
    live_ = (properties & OUT123_PROP_LIVE) != 0;
    open_ = true;
    device_ = device;
    channels_ = channels;
    rate_ = rate;
    frame_bytes_ = 2 * static_cast<size_t>(channels);
    recent_.assign(live_ ? static_cast<size_t>(rate) * frame_bytes_ : 0, 0);
    recent_end_ = 0;
    recent_filled_ = 0;
    held_.clear();
    capacity_ = 0;
    restart_clock();
}

bool Output::play(const void* bytes, size_t count) {
    if (!held_.empty()) {
        std::vector<unsigned char> held;
        held.swap(held_);
        if (!play(held.data(), held.size()))
            return false;
    }
    if (count == 0)
        return true;
    const auto before = std::chrono::steady_clock::now();
    if (written_ == 0)
        started_ = before;
    if (out123_play(handle_, const_cast<void*>(bytes), count) != count)
        return false;
    const auto after = std::chrono::steady_clock::now();
    const auto frames = static_cast<int64_t>(count / frame_bytes_);
    written_ += frames;
    if (after - before > std::chrono::milliseconds(1)) {
        if (capacity_ == 0)
            capacity_ = written_;
        full_at_ = capacity_;
        full_time_ = after;
        full_known_ = true;
    } else {
        full_at_ += frames;
    }
    if (recent_.empty())
        return true;
    // Keep the newest bytes: a write longer than the ring leaves only its end.
    const auto* from = static_cast<const unsigned char*>(bytes);
    if (count > recent_.size()) {
        from += count - recent_.size();
        count = recent_.size();
    }
    const size_t first = std::min(count, recent_.size() - recent_end_);
    std::copy_n(from, first, recent_.begin() + static_cast<std::ptrdiff_t>(recent_end_));
    std::copy_n(from + first, count - first, recent_.begin());
    recent_end_ = (recent_end_ + count) % recent_.size();
    recent_filled_ = std::min(recent_filled_ + count, recent_.size());
    return true;
}

// A device plays in real time from the last moment it was full, which a write that had to
// wait shows. Before such a write since it started from empty, it is taken to play from its
// first write, which it may not yet do while it fills its buffer; finish() drains the rest.
int64_t Output::unheard_frames() const {
    if (!live_ || written_ == 0)
        return 0;
    const auto played_since = [this](std::chrono::steady_clock::time_point from) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        return static_cast<int64_t>(seconds * static_cast<double>(rate_));
    };
    const int64_t unheard =
        full_known_ ? full_at_ - played_since(full_time_) : written_ - played_since(started_);
    return std::clamp<int64_t>(unheard, 0, static_cast<int64_t>(recent_filled_ / frame_bytes_));
}

std::chrono::nanoseconds Output::unheard() const {
    return std::chrono::nanoseconds(unheard_frames() * 1'000'000'000 / std::max(rate_, 1L));
}

void Output::hold() {
    if (!live_)
        return;
    const size_t bytes = static_cast<size_t>(unheard_frames()) * frame_bytes_;
    std::vector<unsigned char> unheard(bytes);
    const size_t start = (recent_end_ + recent_.size() - bytes) % recent_.size();
    const size_t first = std::min(bytes, recent_.size() - start);
    std::copy_n(recent_.begin() + static_cast<std::ptrdiff_t>(start), first, unheard.begin());
    std::copy_n(recent_.begin(), bytes - first,
                unheard.begin() + static_cast<std::ptrdiff_t>(first));
    // Held back audio that was never played comes before what this pause holds.
    held_.insert(held_.end(), unheard.begin(), unheard.end());
    out123_drop(handle_);
    restart_clock();
}

void Output::discard() {
    held_.clear();
    out123_drop(handle_);
    restart_clock();
}

void Output::restart_clock() {
    written_ = 0;
    full_at_ = 0;
    full_known_ = false;
    recent_end_ = 0;
    recent_filled_ = 0;
}

void Output::finish() {
    if (!play(nullptr, 0)) {
        release();
        return;
    }
    out123_drain(handle_);
    close();
}

void Output::close() {
    if (live_)
        discard();
    else
        release();
}

void Output::release() {
    held_.clear();
    if (open_) {
        out123_drop(handle_);
        out123_close(handle_);
    }
    open_ = false;
    live_ = false;
    restart_clock();
}

} // namespace kavro::mpegdll
