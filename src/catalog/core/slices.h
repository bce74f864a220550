#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace kavro {

// Where the catalogue's worker threads are started. Loading and sorting a catalogue share their
// work among them inside one call and join them all before that call returns, so the window's
// thread still runs one command at a time and nothing runs on after a command has ended.

// Runs work(first, last) on up to four slices of [0, count) at once, each on a thread of its
// own, when each has at least sliceAtLeast items; the slices cover [0, count) in order, and the
// first runs on the calling thread. What a slice throws is thrown here once all have ended.
template <typename Work>
void InSlices(std::size_t count, std::size_t sliceAtLeast, const Work& work) {
    const std::size_t slices = std::clamp<std::size_t>(
        std::min<std::size_t>(std::thread::hardware_concurrency(), count / sliceAtLeast), 1, 4);
    std::vector<std::exception_ptr> failures(slices);
    auto run = [&](std::size_t slice) {
        try {
            work(count * slice / slices, count * (slice + 1) / slices);
        } catch (...) {
            failures[slice] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        for (std::size_t slice = 1; slice < slices; ++slice)
            threads.emplace_back(run, slice);
        run(0);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// Runs there on a thread of its own while here runs on the calling thread. What either throws is
// thrown once both have ended.
template <typename Here, typename There> void AtOnce(const Here& here, const There& there) {
    std::exception_ptr failed;
    {
        std::jthread thread([&] {
            try {
                there();
            } catch (...) {
                failed = std::current_exception();
            }
        });
        here();
    }
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace kavro
