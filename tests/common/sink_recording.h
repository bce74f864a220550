#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kavro {

// What the test's PulseAudio null sink plays, recorded from its monitor with parec while the
// object lives: signed 16-bit little-endian stereo at 44.1 kHz, the sink's own format, so the
// samples of a stream of that format arrive unchanged.
class SinkRecording {
public:
    static constexpr std::size_t FrameBytes = 4;

    SinkRecording();
    ~SinkRecording();
    SinkRecording(const SinkRecording&) = delete;
    SinkRecording& operator=(const SinkRecording&) = delete;

    bool started() const { return pid_ > 0; }
    // What has arrived so far.
    std::string pcm() const;

private:
    void readLoop();

    int pid_ = -1;
    int pipe_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::string pcm_;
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
