// A WAV file read back in a test, every header field checked against the one layout that
// kavro-conv writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavro::test {

struct WavFile {
    std::uint32_t riffSize = 0;
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    std::uint32_t dataSize = 0;
    std::string data; // the samples as stored

    std::int64_t frames() const { return static_cast<std::int64_t>(data.size()) / 4; }
    // Left or right sample of a frame.
    std::int16_t sample(std::int64_t frame, int channel) const;
};

// Reads file; false (with the reason in error) when it is not a 44-byte-header PCM WAV file
// whose sizes agree with its length.
bool ReadWav(const std::string& file, WavFile& wav, std::string& error);

} // namespace kavro::test
