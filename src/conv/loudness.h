// Even loudness: a track's integrated loudness and true peak as EBU R128 measures them
// (libebur128), and the gain that brings it to a target without its peak passing a ceiling.
#pragma once

#include <ebur128.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavro {

// The highest true peak a track is brought to, in dBTP, and how far below it the gain aims:
// room for the rounding of the samples and for meters that oversample otherwise.
inline constexpr double TruePeakCeiling = -1.0;
inline constexpr double TruePeakMargin = 0.1;

struct Loudness {
    double integrated; // LUFS; -infinity for a track too short or too quiet to measure
    double truePeak;   // dBTP, the highest of its channels
};

// Measures raw samples, signed 16-bit little-endian interleaved, as they come. A mono track is
// measured as the audio CD plays it, on both channels.
class LoudnessMeter {
public:
    LoudnessMeter(std::int64_t rate, int channels);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    // The next samples, in pieces of any size; false when they cannot be measured.
    bool add(std::string_view samples);
    // What was measured; none when the meter failed.
    std::optional<Loudness> result() const;

private:
    ebur128_state* state_ = nullptr;
    int channels_;
    std::string carry_; // the start of a frame that the last piece cut
};

// The gain in dB that brings a track of this loudness to target LUFS, lowered where its true
// peak would pass TruePeakCeiling less TruePeakMargin; 0 for a track without a measurable
// loudness.
double LoudnessGain(const Loudness& loudness, double target);

} // namespace kavro
