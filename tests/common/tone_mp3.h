// MP3 files for tests and benchmarks: tones made here, encoded with lame.
#pragma once

#include <string>
#include <vector>

namespace kavro::test {

constexpr long ToneRate = 44100;

// A stretch of a steady sine tone.
struct TonePart {
    double seconds;
    double frequency;
    int level; // the peak sample value
};

// Signed 16-bit little-endian samples at ToneRate, every channel alike: the parts one after
// another, one wave running through them.
std::string steady_tone(const std::vector<TonePart>& parts, int channels = 2);

// The start of a lame command line that reads raw samples at ToneRate (signed 16-bit
// little-endian, interleaved), mono or joint stereo by the channels; options, the input and the
// target follow.
std::vector<std::string> lame_raw_arguments(int channels);

// Encodes samples at ToneRate (signed 16-bit little-endian, interleaved) with lame, mono or
// joint stereo by the channels and then lame_options, into target; false when lame fails.
bool encode_mp3(const std::string& samples, int channels,
                const std::vector<std::string>& lame_options, const std::string& target);

} // namespace kavro::test
