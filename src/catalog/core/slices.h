#pragma once

#include "platform/processes.h"
#include "platform/worker_threads.h"

#include <algorithm>
#include <cstddef>
#include <thread>

namespace kavro {

// Loading and sorting a catalogue share their work among worker threads inside one call and
// join them all before that call returns.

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
    const auto run = [&](std::size_t slice) {
        work(count * slice / slices, count * (slice + 1) / slices);
    };
    WorkerThreads workers;
    for (std::size_t slice = 1; slice < slices; ++slice)
        workers.start([&run, slice] { run(slice); });
    run(0);
    workers.join();
}

} // namespace kavro
