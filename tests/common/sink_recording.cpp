/*
 * Runs parec as a child process to capture a PulseAudio source, and finds in the captured sound
 * where pieces of known sound lie. A reader thread takes blocks from the child's pipe and hands
 * them to a callback, which for a recording appends them to a buffer under a lock. The search
 * functions work on plain byte views, such as a copy from pcm(), and count in frames.
 */
#include "sink_recording.h"

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace kavro {

MonitorReader::MonitorReader(std::chrono::milliseconds latency, Take take,
                             const std::string& source)
    : take_(std::move(take)) {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The child must not hold the read end, or it would not notice that its reader has gone.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> arguments = {"parec",
                                          "--raw",
                                          "--device=" + source,
                                          "--format=s16le",
                                          "--rate=44100",
                                          "--channels=2",
                                          "--latency-msec=" + std::to_string(latency.count())};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "parec", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process kept its own write end open, read() would not report the end of the
    // stream after parec exits, and the join in the destructor would hang.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return;
    }
    pid_ = pid;
    pipe_ = fds[0];
    reader_ = std::thread(&MonitorReader::readLoop, this);
}

MonitorReader::~MonitorReader() {
    if (pid_ <= 0)
        return;
    // Ending parec closes the pipe's last write end, so the reader thread drains it and returns.
    // The descriptor is closed only after the join, so that the thread does not read a closed or
    // reused one.
    kill(pid_, SIGTERM);
    reader_.join();
    close(pipe_);
    waitpid(pid_, nullptr, 0);
}

void MonitorReader::readLoop() {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = read(pipe_, buffer.data(), buffer.size());
        // Taken before the callback runs, so its own work does not delay the block's time.
        const std::chrono::steady_clock::time_point arrived = std::chrono::steady_clock::now();
        if (got <= 0)
            return;
        take_(std::string_view(buffer.data(), static_cast<std::size_t>(got)), arrived);
    }
}

SinkRecording::SinkRecording()
    : reader_(std::chrono::milliseconds(10), [this](std::string_view block, auto) {
          std::lock_guard lock(mutex_);
          pcm_.append(block);
      }) {}

std::string SinkRecording::pcm() const {
    std::lock_guard lock(mutex_);
    // A read may end inside a frame: with 4 bytes a frame, 4098 bytes give 4096.
    return pcm_.substr(0, pcm_.size() / FrameBytes * FrameBytes);
}

std::optional<std::size_t> FindFrames(std::string_view pcm, std::string_view needle,
                                      std::size_t from) {
    // A match off a frame boundary is chance, so the search goes on one byte later: a match at
    // byte 6 is passed over, one at 8 answers frame 2.
    for (std::size_t at = pcm.find(needle, from * SinkRecording::FrameBytes);
         at != std::string_view::npos; at = pcm.find(needle, at + 1))
        if (at % SinkRecording::FrameBytes == 0)
            return at / SinkRecording::FrameBytes;
    return std::nullopt;
}

std::optional<std::size_t> FramesBetween(std::string_view heard, std::string_view first,
                                         std::string_view second) {
    constexpr std::size_t Frame = SinkRecording::FrameBytes;
    constexpr std::size_t Probe = 2048;
    // Matched a little into second: the monitor may miss the first frames of a stream that
    // starts after a silence, where the server rewinds.
    constexpr std::size_t Into = 4096;
    if (first.size() < Probe * Frame || second.size() < (Into + Probe) * Frame)
        return std::nullopt;
    const std::optional<std::size_t> endAt =
        FindFrames(heard, first.substr(first.size() - Probe * Frame));
    if (!endAt)
        return std::nullopt;
    // With the end of first found at 10000, after is 12048; a probe of second at 17026 then gives
    // 17026 - 4096 - 12048 = 882 frames between them.
    const std::size_t after = *endAt + Probe;
    const std::optional<std::size_t> probeAt =
        FindFrames(heard, second.substr(Into * Frame, Probe * Frame), after);
    // Nearer than Into, the unsigned subtraction below would wrap.
    if (!probeAt || *probeAt < after + Into)
        return std::nullopt;
    return *probeAt - Into - after;
}

std::vector<HeardPart> HeardParts(std::string_view heard, std::string_view played) {
    constexpr std::size_t Frame = SinkRecording::FrameBytes;
    constexpr std::size_t Silence = 882; // frames: 20 ms
    constexpr std::size_t Probe = 512;   // frames matched at each end of a stretch
    const std::size_t frames = heard.size() / Frame;
    const auto silent = [&](std::size_t f) {
        return heard.substr(f * Frame, Frame).find_first_not_of('\0') == std::string_view::npos;
    };
    std::vector<HeardPart> parts;
    std::size_t f = 0;
    while (f < frames) {
        while (f < frames && silent(f))
            ++f;
        const std::size_t begin = f;
        std::size_t end = f;
        // Quiet shorter than Silence stays within the stretch; end stays just past the last frame
        // that sounds, leaving out the quiet that closes it.
        for (std::size_t quiet = 0; f < frames && quiet < Silence; ++f) {
            quiet = silent(f) ? quiet + 1 : 0;
            if (quiet == 0)
                end = f + 1;
        }
        // Also passes over the empty stretch left by silence at the end of the recording.
        if (end - begin < Probe)
            continue;
        // The earliest match counts, so sound that repeats within played is placed at its first
        // occurrence.
        const std::optional<std::size_t> from =
            FindFrames(played, heard.substr(begin * Frame, Probe * Frame));
        const std::optional<std::size_t> last =
            FindFrames(played, heard.substr((end - Probe) * Frame, Probe * Frame));
        if (!from || !last)
            break;
        // The second value is one past the last frame: a final probe found at 4488 gives 5000.
        parts.push_back({*from, *last + Probe});
    }
    return parts;
}

} // namespace kavro
