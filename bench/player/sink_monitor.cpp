/*
 * Reduces the recorded sound to one peak per window and answers timing questions from those peaks.
 * The reader's callback hands each block to take(), which extends peaks_ and moves first_, the
 * start time, earlier when a block shows it must be. The queries turn moments into window indices
 * with window_at() and back with time_of(), both of which expect mutex_ to be held. Only filled
 * windows count, so a caller has to wait until the recording covers the time it asks about.
 */
#include "sink_monitor.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kavro::bench {

namespace {

// Whole-number division makes 44.1 frames 44, so a window lasts about 0.998 ms; the conversions
// below use this count rather than WindowMs and so do not drift.
constexpr int64_t FramesPerWindow = SinkMonitor::Rate * SinkMonitor::WindowMs / 1000;

} // namespace

SinkMonitor::SinkMonitor(const std::string& source)
    : reader_(
          std::chrono::milliseconds(2),
          [this](std::string_view block, Clock::time_point arrived) { take(block, arrived); },
          source) {}

void SinkMonitor::take(std::string_view block, Clock::time_point arrived) {
    std::lock_guard lock(mutex_);
    split_.append(block);
    // A frame is two 16-bit samples, 4 bytes. A 10-byte buffer gives 2 frames and leaves 2 bytes
    // for the next block.
    const auto frames = static_cast<int64_t>(split_.size() / 4);
    const auto sample = [&](size_t at) {
        const auto low = static_cast<uint8_t>(split_[at]);
        const auto high = static_cast<uint8_t>(split_[at + 1]);
        return std::abs(static_cast<int>(static_cast<int16_t>(low | high << 8)));
    };
    for (int64_t i = 0; i < frames; ++i) {
        peak_ = std::max({peak_, sample(4 * i), sample(4 * i + 2)});
        if (++in_window_ == FramesPerWindow) {
            peaks_.push_back(peak_);
            peak_ = 0;
            in_window_ = 0;
        }
    }
    split_.erase(0, static_cast<size_t>(frames) * 4);
    frames_ += frames;
    // The latest arrival bounds when its frames were played; the earliest such bound
    // over all reads is the recording's start.
    const Clock::time_point start =
        arrived - std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(static_cast<double>(frames_) / Rate));
    if (!have_first_ || start < first_) {
        first_ = start;
        have_first_ = true;
    }
}

Clock::time_point SinkMonitor::time_of(size_t window) const {
    return first_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                        static_cast<double>(window) * FramesPerWindow / Rate));
}

size_t SinkMonitor::window_at(Clock::time_point t) const {
    if (!have_first_ || t <= first_)
        return 0;
    const double seconds = std::chrono::duration<double>(t - first_).count();
    // Rounds up, so a window that began before t, perhaps with the old sound in it, is left out:
    // 2.3 windows after the start gives 3.
    return static_cast<size_t>(seconds * Rate / FramesPerWindow + 0.999);
}

std::optional<Clock::time_point> SinkMonitor::quiet_after(Clock::time_point from, int level,
                                                          std::chrono::milliseconds hold) const {
    std::lock_guard lock(mutex_);
    const auto needed = static_cast<size_t>(hold.count() / WindowMs);
    size_t run = 0;
    for (size_t w = window_at(from); w < peaks_.size(); ++w) {
        run = peaks_[w] < level ? run + 1 : 0;
        // With 50 needed, a run that fills up at window 149 began at 100, and the time of that
        // start is returned.
        if (run == needed)
            return time_of(w + 1 - run);
    }
    return std::nullopt;
}

std::optional<Clock::time_point> SinkMonitor::loud_after(Clock::time_point from, int level) const {
    std::lock_guard lock(mutex_);
    for (size_t w = window_at(from); w < peaks_.size(); ++w)
        if (peaks_[w] > level)
            return time_of(w);
    return std::nullopt;
}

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
