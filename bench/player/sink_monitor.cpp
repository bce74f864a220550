/*
 * Records a sound source through parec and tells when it fell quiet or grew loud. A reader thread
 * reduces the samples to one peak for each window and works out when the recording began; the
 * queries turn clock times into window numbers and back. The peaks and the start time are shared
 * under one mutex, which the queries take before they call time_of or window_at, as those two do
 * not lock. A query sees only what has arrived so far, so callers let the recording run on before
 * they ask.
 */
#include "sink_monitor.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kavro::bench {

namespace {

// Whole frames only, any fraction is cut. Rate has to agree with the --rate given to parec, or all
// times drift.
constexpr int64_t FramesPerWindow = SinkMonitor::Rate * SinkMonitor::WindowMs / 1000;

} // namespace

SinkMonitor::SinkMonitor(const std::string& source) {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> arguments = {"parec",           "--raw",        "--device=" + source,
                                          "--format=s16le",  "--rate=44100", "--channels=2",
                                          "--latency-msec=2"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "parec", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go: while it is open, read would not report the
    // end after parec exits, and the destructor's join would hang.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return;
    }
    pid_ = pid;
    pipe_ = fds[0];
    // Comes last, since the thread reads from pipe_ at once.
    reader_ = std::thread(&SinkMonitor::read_loop, this);
}

SinkMonitor::~SinkMonitor() {
    if (pid_ <= 0)
        return;
    // The order matters: ending parec closes the pipe's write end, which makes read return 0 and
    // the thread finish. Only after the join may the pipe be closed.
    kill(pid_, SIGTERM);
    reader_.join();
    close(pipe_);
    waitpid(pid_, nullptr, 0);
}

void SinkMonitor::read_loop() {
    std::vector<uint8_t> bytes(16384);
    size_t kept = 0; // the start of a frame that the last read split
    int peak = 0;
    int64_t in_window = 0;
    for (;;) {
        const ssize_t got = read(pipe_, bytes.data() + kept, bytes.size() - kept);
        // Taken before the lock, so waiting for a query does not make the data look later than it
        // was.
        const Clock::time_point now = Clock::now();
        if (got <= 0)
            return;
        const size_t total = kept + static_cast<size_t>(got);
        const auto frames = static_cast<int64_t>(total / 4);
        // Puts a little-endian 16-bit sample together and widens it before abs, so -32768 becomes
        // 32768 without overflow.
        const auto sample = [&](size_t at) {
            return std::abs(static_cast<int>(static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8)));
        };
        std::lock_guard lock(mutex_);
        for (int64_t i = 0; i < frames; ++i) {
            peak = std::max({peak, sample(4 * i), sample(4 * i + 2)});
            // peak and in_window live outside the read loop, so a window may span several reads.
            if (++in_window == FramesPerWindow) {
                peaks_.push_back(peak);
                peak = 0;
                in_window = 0;
            }
        }
        // With 2 bytes kept and 101 read, the 103 bytes hold 25 frames; the last 3 bytes move to
        // the front and the next read goes in behind them.
        kept = total % 4;
        std::copy_n(bytes.begin() + frames * 4, kept, bytes.begin());
        frames_ += frames;
        // The latest arrival bounds when its frames were played; the earliest such bound
        // over all reads is the recording's start.
        const Clock::time_point start =
            now - std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(static_cast<double>(frames_) / Rate));
        // One second of sound that is in at 1.25 s puts the start at 0.25 s; two seconds in at
        // 2.05 s put it at 0.05 s, which replaces it. The start only ever moves earlier.
        if (!have_first_ || start < first_) {
            first_ = start;
            have_first_ = true;
        }
    }
}

Clock::time_point SinkMonitor::time_of(size_t window) const {
    return first_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                        static_cast<double>(window) * FramesPerWindow / Rate));
}

// Rounds up to the first window that begins at or after t, so sound from before a command is not
// counted. With 10 ms windows, 23 ms gives 2.3 + 0.999, cut to window 3.
size_t SinkMonitor::window_at(Clock::time_point t) const {
    if (!have_first_ || t <= first_)
        return 0;
    const double seconds = std::chrono::duration<double>(t - first_).count();
    return static_cast<size_t>(seconds * Rate / FramesPerWindow + 0.999);
}

// Gives the start of the first run of quiet windows that lasts for hold, not the moment it was
// long enough. With five windows needed and the fifth at w = 12, that is window 8. A single window
// at or above level starts the count again.
std::optional<Clock::time_point> SinkMonitor::quiet_after(Clock::time_point from, int level,
                                                          std::chrono::milliseconds hold) const {
    std::lock_guard lock(mutex_);
    const auto needed = static_cast<size_t>(hold.count() / WindowMs);
    size_t run = 0;
    for (size_t w = window_at(from); w < peaks_.size(); ++w) {
        run = peaks_[w] < level ? run + 1 : 0;
        if (run == needed)
            return time_of(w + 1 - run);
    }
    return std::nullopt;
}

// One window above level is enough; nullopt means that none has been recorded yet.
std::optional<Clock::time_point> SinkMonitor::loud_after(Clock::time_point from, int level) const {
    std::lock_guard lock(mutex_);
    for (size_t w = window_at(from); w < peaks_.size(); ++w)
        if (peaks_[w] > level)
            return time_of(w);
    return std::nullopt;
}

// The search ends at the last recorded window if that comes before to. The result is in steps of
// one window: a run of 7 windows of 441 frames at 44100 Hz gives 70 ms, and no quiet window gives
// 0.
double SinkMonitor::longest_quiet(Clock::time_point from, Clock::time_point to, int level) const {
    std::lock_guard lock(mutex_);
    size_t longest = 0;
    size_t run = 0;
    for (size_t w = window_at(from); w < std::min(window_at(to), peaks_.size()); ++w) {
        run = peaks_[w] < level ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest * FramesPerWindow) * 1000.0 / Rate;
}

} // namespace kavro::bench
