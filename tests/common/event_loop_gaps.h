#pragma once

#include <QTimer>

#include <algorithm>
#include <chrono>

namespace kavro {

// How long the window's thread went without answering its events: a timer due every few
// milliseconds notes the longest wait between two of its ticks while it runs.
class EventLoopGaps {
public:
    EventLoopGaps() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }

    void start() {
        longest_ = {};
        last_ = Clock::now();
        timer_.start(2);
    }
    // The longest gap, in milliseconds, counting the one up to now.
    double stop() {
        timer_.stop();
        longest_ = std::max(longest_, Clock::now() - last_);
        return std::chrono::duration<double, std::milli>(longest_).count();
    }

private:
    using Clock = std::chrono::steady_clock;

    QTimer timer_;
    Clock::time_point last_;
    Clock::duration longest_{};
};

} // namespace kavro
