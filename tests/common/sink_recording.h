#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kavro {

// A PulseAudio source, the test's null sink's monitor unless named, read with parec while the
// object lives: signed 16-bit little-endian stereo at 44.1 kHz, the sink's own format, so the
// samples of a stream of that format arrive unchanged. Each block read is handed to take on the
// reader's own thread, with the moment it arrived; a block may end inside a frame.
class MonitorReader {
public:
    using Take =
        std::function<void(std::string_view block, std::chrono::steady_clock::time_point arrived)>;

    MonitorReader(std::chrono::milliseconds latency, Take take,
                  const std::string& source = "null.monitor");
    ~MonitorReader();
    MonitorReader(const MonitorReader&) = delete;
    MonitorReader& operator=(const MonitorReader&) = delete;

    bool started() const { return pid_ > 0; }

private:
    void readLoop();

    const Take take_;
    int pid_ = -1;
    int pipe_ = -1;
    std::thread reader_;
};

// What the test's null sink plays, recorded whole from its monitor while the object lives.
class SinkRecording {
public:
    static constexpr std::size_t FrameBytes = 4;

    SinkRecording();

    bool started() const { return reader_.started(); }
    // What has arrived so far.
    std::string pcm() const;

private:
    mutable std::mutex mutex_;
    std::string pcm_;
    MonitorReader reader_; // last: it stops before what it fills
};

// The frame offset at which needle first lies in pcm at or after frame from; none when it
// does not.
std::optional<std::size_t> FindFrames(std::string_view pcm, std::string_view needle,
                                      std::size_t from = 0);

// How many frames were heard between the end of first and the start of second (0: second
// followed first sample for sample), judged by where a part of second a little after its start
// was heard; none when first's end or that part was not heard after it.
std::optional<std::size_t> FramesBetween(std::string_view heard, std::string_view first,
                                         std::string_view second);

// A stretch of sound that was heard, as the frames [from, to) of the audio that was played.
struct HeardPart {
    std::size_t from = 0;
    std::size_t to = 0;
};

// The stretches of heard that lie between silences (digital silence of 20 ms or more), each
// found in played; a stretch not found there ends the list. The sink's monitor may move a
// stretch's ends by a few milliseconds where the server rewinds its buffer (when a stream
// starts, and when it is flushed).
std::vector<HeardPart> HeardParts(std::string_view heard, std::string_view played);

} // namespace kavro
