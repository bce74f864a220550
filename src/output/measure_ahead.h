#pragma once

#include "platform/files.h"
#include "platform/worker_threads.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace kavro {

class TMPEGPlayer;

// What measuring a track's file found, on a worker thread, before the track's turn came.
struct FileMeasure {
    bool found = false;  // false: the file is to be found the usual way, which may ask for its CD
    std::string path;    // the file found, as a native path
    FileStamp stamp;     // the file as it was measured
    bool opened = false; // the player opened it: lengthMs is its stream length
    std::int32_t lengthMs = 0;
};

// Where track i's file is, when that can be told without asking the user; called on the worker
// threads, so it may only read what no one changes meanwhile.
using FindTrackFile = std::function<std::optional<std::string>(std::size_t i)>;

// The number of worker threads that measure: the cores this process may use, at most 8.
unsigned MeasuringThreads();

// Measures the files of tracks first, first + 1, ... count - 1 on a few worker threads, each
// with a player component of its own over the decoder library that player loads, a little ahead
// of the thread that takes the results in order. Measuring is what SetTrackSizeAndTime does
// after the locator: the file's size, then the stream length of the player that opens it.
class MeasureAhead {
public:
    MeasureAhead(const TMPEGPlayer& player, std::size_t first, std::size_t count,
                 FindTrackFile find, unsigned threads);
    // Stops the workers and waits for them.
    ~MeasureAhead() = default;
    MeasureAhead(const MeasureAhead&) = delete;
    MeasureAhead& operator=(const MeasureAhead&) = delete;

    // Track i's measure, waiting for it; tracks are taken one after another from the first.
    FileMeasure take(std::size_t i);

private:
    struct Slot {
        std::size_t track = 0;
        bool ready = false;
        FileMeasure measure;
    };

    void work(const std::stop_token& stop);
    FileMeasure measure(TMPEGPlayer* player, std::size_t i) const;

    const std::string pathToDLL_;
    const std::size_t end_;
    const FindTrackFile find_;
    std::mutex mutex_;
    std::condition_variable_any changed_; // also woken when the workers are to stop
    std::vector<Slot> slots_;             // track i in slot i % size, under mutex_
    std::size_t next_;                    // the next track a worker takes, under mutex_
    std::size_t taken_;                   // the tracks before it have been taken, under mutex_
    WorkerThreads workers_;               // last: they end before what they use
};

} // namespace kavro
