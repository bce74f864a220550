// Raw samples of any rate, mono or stereo, written as the WAV file of an audio CD track:
// 44,100 Hz 16-bit stereo, other rates resampled (libsoxr, high quality), mono on both
// channels, the end filled up with silence to a whole CD sector; scaled by a gain if asked.
#pragma once

#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct soxr;

namespace kavro {

inline constexpr std::size_t WavHeaderSize = 44;

// The sample frames at 44,100 Hz that frames frames at rate make: the same play time, to
// within half a sample.
std::int64_t CdFramesOf(std::int64_t frames, std::int64_t rate);

// The header of a 16-bit PCM WAV file of frames frames; none when that many do not fit its
// 32-bit sizes.
std::optional<std::string> WavHeader(std::int64_t frames, std::int64_t rate, int channels);

// Writes the WAV file's samples as they come; its header, which counts them, comes last.
class CdAudioWriter {
public:
    // Samples at rate with channels (1 or 2), to be written through put; scaled by gain (a
    // factor) when it is not 1, rounded to the nearest sample value.
    CdAudioWriter(std::int64_t rate, int channels, WriteBlock put, double gain = 1);
    ~CdAudioWriter();
    CdAudioWriter(const CdAudioWriter&) = delete;
    CdAudioWriter& operator=(const CdAudioWriter&) = delete;

    // The next raw samples, signed 16-bit little-endian interleaved, in pieces of any size.
    // False when they cannot be resampled or written.
    bool add(std::string_view samples);
    // Ends the samples at their exact length and fills up the last sector with silence.
    bool finish();
    // Once finished: the file's header; none when the audio is too long for a WAV file.
    std::optional<std::string> header() const;

private:
    bool resample(const std::int16_t* in, std::size_t frames);
    bool emit(const char* samples, std::size_t frames, int channels);
    bool write(std::size_t bytes); // the first bytes of out_
    bool fail();

    std::int64_t rate_;
    int channels_;
    WriteBlock put_;
    double gain_;
    soxr* resampler_ = nullptr;
    bool failed_ = false;
    std::int64_t inputFrames_ = 0;
    std::int64_t audible_ = -1; // CD frames of the audio itself, once its end is known
    std::int64_t emitted_ = 0;  // CD frames given to out_ so far
    std::string carry_;         // the start of a frame that the last piece cut
    std::string out_;           // CD samples not yet written
};

} // namespace kavro
