#pragma once

#include "platform/worker_threads.h"

#include <algorithm>
#include <cstddef>
#include <thread>

namespace kavro {

// Loading and sorting a catalogue share their work among worker threads inside one call and
// join them all before that call returns.

// Runs work(first, last) on up to four slices of [0, count) at once, each on a thread of its
// own, when each has at least sliceAtLeast items; the slices cover [0, count) in order, and the
// first runs on the calling thread. What a slice throws is thrown here once all have ended.
template <typename Work>
void InSlices(std::size_t count, std::size_t sliceAtLeast, const Work& work) {
    const std::size_t slices = std::clamp<std::size_t>(
        std::min<std::size_t>(std::thread::hardware_concurrency(), count / sliceAtLeast), 1, 4);
    const auto run = [&](std::size_t slice) {
        work(count * slice / slices, count * (slice + 1) / slices);
    };
    WorkerThreads workers;
    for (std::size_t slice = 1; slice < slices; ++slice)
        workers.start([&run, slice] { run(slice); });
    run(0);
    workers.join();
}

// Runs there on a thread of its own while here runs on the calling thread. What either throws is
// thrown once both have ended.
template <typename Here, typename There> void AtOnce(const Here& here, const There& there) {
    WorkerThreads worker;
    worker.start([&there] { there(); });
    here();
    worker.join();
}

} // namespace kavro
