#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace kavro {

// The one place where the program's commands start worker threads. A group lives inside the call
// that needs its workers, so the window's thread still runs one command at a time and no worker
// runs on after the call has returned. Each worker runs on a std::jthread of its own; work that
// takes a std::stop_token is given its thread's, and stop() asks them all at once.
class WorkerThreads {
public:
    WorkerThreads() = default;
    // Asks every worker to stop and waits for them all; what they threw is dropped, as it is
    // when the group ends by an exception of its owner.
    ~WorkerThreads() {
        stop();
        workers_.clear();
    }
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Starts work() or work(stop) on a new thread.
    template <typename Work> void start(Work work) {
        auto& worker = *workers_.emplace_back(std::make_unique<Worker>());
        worker.thread = std::jthread(
            [&failure = worker.failure, work = std::move(work)](std::stop_token stop) mutable {
                try {
                    if constexpr (std::is_invocable_v<Work&, std::stop_token>)
                        work(std::move(stop));
                    else
                        work();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
    }

    void stop() noexcept {
        for (const auto& worker : workers_)
            worker->thread.request_stop();
    }

    // Waits for every worker, then throws what the first one started that failed threw. The
    // group is empty afterwards.
    void join() {
        std::exception_ptr failed;
        for (const auto& worker : workers_) {
            if (worker->thread.joinable()) // not when starting it failed
                worker->thread.join();
            if (!failed)
                failed = worker->failure;
        }
        workers_.clear();
        if (failed)
            std::rethrow_exception(failed);
    }

    std::size_t size() const { return workers_.size(); }

private:
    // Held apart, so that a worker's failure stays where its thread writes it as more start.
    struct Worker {
        std::exception_ptr failure;
        std::jthread thread;
    };

    std::vector<std::unique_ptr<Worker>> workers_;
};

} // namespace kavro
