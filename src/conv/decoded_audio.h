// MP3 files decoded by the project's decoder library into raw samples, exactly the ones its
// player plays from the start (encoder delay and padding removed). The library writes them into
// a named pipe on its own thread while they are read here, so decoding and writing overlap.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kavro {

class NamedPipe;

struct StreamFormat {
    std::int64_t rate = 0;
    int channels = 0;
    std::int32_t lengthMs = 0;
};

// The decoder library, set up for the life of this object; one stream at a time.
class DecoderLibrary {
public:
    DecoderLibrary();
    ~DecoderLibrary();
    DecoderLibrary(const DecoderLibrary&) = delete;
    DecoderLibrary& operator=(const DecoderLibrary&) = delete;

    bool ready() const { return ready_; }

    enum class Result {
        Done,
        NoAudio,     // the input cannot be read or holds no MPEG audio
        Undecodable, // the input fails part-way
        Unwritable,  // the library cannot write into the pipe
        Refused,     // take refused a piece
    };

    // Opens input and finds its format, by decoding its first millisecond into pipe.
    Result open(const std::string& input, NamedPipe& pipe, StreamFormat& format);
    // Decodes the open stream from its start into pipe, handing each piece of its samples
    // (signed 16-bit little-endian, interleaved, pieces of any size) to take, and closes it.
    Result decode(NamedPipe& pipe, const StreamFormat& format,
                  const std::function<bool(std::string_view samples)>& take);

private:
    // Plays the stream from its start up to endMs (0: its end) into pipe.
    Result play(NamedPipe& pipe, std::int32_t endMs,
                const std::function<bool(std::string_view samples)>& take, std::uint64_t& bytes);

    bool ready_ = false;
};

} // namespace kavro
