#pragma once

#include <stop_token>
#include <thread>
#include <utility>

namespace kavro {

// Work on a thread of its own that the thread that started it can stop and wait for at any
// time; starting new work stops the work before. The work is given a stop token to look at
// often, and must catch what it throws.
class BackgroundJob {
public:
    BackgroundJob() = default;
    ~BackgroundJob() { stop(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    template <typename Work> void start(Work&& work) {
        stop();
        thread_ = std::jthread(std::forward<Work>(work));
    }
    // Returns once the work has ended.
    void stop() {
        if (!thread_.joinable())
            return;
        thread_.request_stop();
        thread_.join();
    }

private:
    std::jthread thread_;
};

} // namespace kavro
