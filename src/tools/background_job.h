#pragma once

#include "platform/worker_threads.h"

#include <utility>

namespace kavro {

// Work on a worker of its own that, unlike a command's workers, runs on after the call that
// started it, while the window's thread goes on: the filter's index and its search of a large
// catalogue. The thread that started it can stop it and wait for it at any time; starting new
// work stops the work before. The work is given a stop token to look at often, and answers
// through the window's events; what it throws is dropped with it, so it catches what it means
// to report.
class BackgroundJob {
public:
    template <typename Work> void start(Work&& work) {
        stop();
        worker_.start(std::forward<Work>(work));
    }
    // Returns once the work has ended.
    void stop() {
        worker_.stop();
        try {
            worker_.join();
        } catch (...) {
            // Reported by the work itself, where it matters.
        }
    }

private:
    WorkerThreads worker_;
};

} // namespace kavro
