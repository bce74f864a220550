#include "platform/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <string>

namespace kavro {
namespace {

// The first worker started that failed is the one heard, even when a later one failed first,
// and only once every worker has ended.
TEST(WorkerThreads, JoinThrowsTheFirstStartedFailureOnceAllHaveEnded) {
    std::latch laterFailed(1);
    std::atomic<int> ended{0};
    WorkerThreads workers;
    workers.start([&] { ++ended; });
    workers.start([&] {
        laterFailed.wait();
        ++ended;
        throw std::runtime_error("first started");
    });
    workers.start([&] {
        ++ended;
        laterFailed.count_down();
        throw std::runtime_error("later started");
    });
    EXPECT_EQ(workers.size(), 3u);
    try {
        workers.join();
        ADD_FAILURE() << "join threw nothing";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "first started");
    }
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(workers.size(), 0u);
    workers.start([&] { ++ended; }); // an emptied group starts anew
    workers.join();
    EXPECT_EQ(ended, 4);
}

// Work that waits for its stop token ends by stop() before join(), and by the group's end alone.
TEST(WorkerThreads, StopAndTheGroupsEndReachWorkWaitingForItsToken) {
    const auto waitForStop = [](std::atomic<int>& stopped) {
        return [&stopped](const std::stop_token& stop) {
            std::mutex mutex;
            std::condition_variable_any never;
            std::unique_lock lock(mutex);
            never.wait(lock, stop, [] { return false; });
            if (stop.stop_requested())
                ++stopped;
        };
    };
    std::atomic<int> stopped{0};
    {
        WorkerThreads workers;
        workers.start(waitForStop(stopped));
        workers.start(waitForStop(stopped));
        workers.stop();
        workers.join();
        EXPECT_EQ(stopped, 2);
    }
    {
        WorkerThreads workers;
        workers.start(waitForStop(stopped));
        workers.start([] { throw std::runtime_error("dropped by the group's end"); });
    }
    EXPECT_EQ(stopped, 3);
}

} // namespace
} // namespace kavro
