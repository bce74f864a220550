// Test audio for the decoder library: MP3 files made with lame from generated tones, and the
// reference every result is held against, a plain full decode with libmpg123.
#pragma once

#include "run_program.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavro::test {

struct Pcm {
    long rate = 0;
    int channels = 0;
    std::string bytes; // signed 16-bit, interleaved, native order

    int64_t samples() const { return static_cast<int64_t>(bytes.size()) / (2 * channels); }
    int32_t length_ms() const { return static_cast<int32_t>(samples() * 1000 / rate); }
};

// Decodes the whole file from its start, as a player that never seeks would, in the format of
// its first frame; none when the decoder finds no audio.
std::optional<Pcm> full_decode(const std::string& file);
// The length in milliseconds of that decode, without keeping its samples.
std::optional<int32_t> full_decode_ms(const std::string& file);

// A kind of MP3 file and the lame options that make it.
struct Mp3Kind {
    std::string name;
    std::vector<std::string> lame_options;
    long rate = 44100;
    int channels = 2;
};

// CBR, VBR and ABR, with and without the Xing/Info header, mono, 22.05 kHz, with ID3v2.
const std::vector<Mp3Kind>& mp3_kinds();

// Encodes a tone sweep of the given length with lame into target; false when lame fails.
bool make_mp3(const Mp3Kind& kind, double seconds, const std::string& target);

// Tab-separated rows of a text file, the header row dropped.
std::vector<std::vector<std::string>> read_table(const std::string& file);

} // namespace kavro::test
