#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kavro::test {

// Volumes at the test's own sound server, read with pactl, on the server's scale (65536 is
// full): the null sink's own (its right channel), none when it cannot be read.
std::optional<std::uint32_t> SinkVolume();
// The streams this process plays: each one's index at the server and its right channel.
struct OwnStream {
    std::uint32_t index = 0;
    std::uint32_t volume = 0;
};
std::vector<OwnStream> OwnStreams();
std::vector<std::uint32_t> OwnStreamVolumes();

// The root mean square of 16-bit stereo samples, as a share of full scale.
double Loudness(std::string_view pcm);

} // namespace kavro::test
