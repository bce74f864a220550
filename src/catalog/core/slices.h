#pragma once

#include "platform/processes.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace kavro {

// Where the catalogue's worker threads are started. Loading and sorting a catalogue share their
// work among them inside one call and join them all before that call returns, so the window's
// thread still runs one command at a time and nothing runs on after a command has ended.

// Runs work(first, last) on slices of [0, count) at once, one for each processor this process
// may use, each on a thread of its own, when each has at least sliceAtLeast items; the slices
// cover [0, count) in order, and the first runs on the calling thread. What a slice throws is
// thrown here once all have ended.
// Slice s of SliceCount is [count * s / slices, count * (s + 1) / slices).
inline std::size_t SliceCount(std::size_t count, std::size_t sliceAtLeast) {
    static const auto processors = static_cast<std::size_t>(UsableProcessors());
    return std::clamp<std::size_t>(count / sliceAtLeast, 1, processors);
}

template <typename Work>
void InSlices(std::size_t count, std::size_t sliceAtLeast, const Work& work) {
    const std::size_t slices = SliceCount(count, sliceAtLeast);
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

} // namespace kavro
