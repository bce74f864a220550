// What the null sink plays, recorded from its monitor source with parec: a loudness per
// millisecond on the steady clock, so a benchmark can tell when sound stopped, started or
// changed after a command.
#pragma once

#include "sink_recording.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavro::bench {

using Clock = std::chrono::steady_clock;

class SinkMonitor {
public:
    static constexpr long Rate = 44100;
    static constexpr int WindowMs = 1;

    // Starts recording from source; false from started() when parec cannot run.
    explicit SinkMonitor(const std::string& source);

    bool started() const { return reader_.started(); }

    // The first moment at or after from when the sound stays below level for hold, or rises
    // above it; none when the recording holds no such moment yet.
    std::optional<Clock::time_point> quiet_after(Clock::time_point from, int level,
                                                 std::chrono::milliseconds hold) const;
    std::optional<Clock::time_point> loud_after(Clock::time_point from, int level) const;
    // The longest run below level between two moments, in milliseconds.
    double longest_quiet(Clock::time_point from, Clock::time_point to, int level) const;

private:
    void take(std::string_view block, Clock::time_point arrived);
    // The index of the window that starts at or after t (under mutex_).
    size_t window_at(Clock::time_point t) const;
    Clock::time_point time_of(size_t window) const;

    mutable std::mutex mutex_;
    std::vector<int> peaks_;  // loudest sample of each window
    int64_t frames_ = 0;      // frames read so far
    Clock::time_point first_; // when frame 0 was played, the earliest arrival implies
    bool have_first_ = false;
    std::string split_;     // the start of a frame that the last block split
    int peak_ = 0;          // of the window being filled
    int64_t in_window_ = 0; // its frames so far
    MonitorReader reader_;  // last: it stops before what it fills
};

} // namespace kavro::bench
