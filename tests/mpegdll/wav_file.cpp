/*
 * Loads a WAV file into memory, checks that its header has the plain 44-byte layout, and fills a
 * WavFile from which single samples can be read. Little decodes the numbers of both the header and
 * the samples. Format, channels, rate and bits are only copied, so judging them is left to the
 * caller.
 */
#include "wav_file.h"

#include <fstream>
#include <iterator>

namespace kavro::test {
namespace {

// Goes from the last byte down, so the first byte ends up lowest: 44 AC 00 00 gives 0xAC44, or
// 44100. The cast to unsigned char keeps bytes above 0x7F from being sign-extended. The caller
// must make sure that the range lies inside bytes.
std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

} // namespace

// Assumes 16-bit stereo, 4 bytes a frame, whatever the header says: frame 10, channel 1 starts at
// byte 42. The frame must be below frames().
std::int16_t WavFile::sample(std::int64_t frame, int channel) const {
    return static_cast<std::int16_t>(
        Little(data, static_cast<std::size_t>(frame * 4 + channel * 2), 2));
}

bool ReadWav(const std::string& file, WavFile& wav, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The length is tested first, which keeps the later fixed offsets in range; a file that cannot
    // be read gives no bytes and fails here. A format block of 16 bytes is what puts "data" at
    // offset 36.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 ||
        bytes.compare(8, 8, "WAVEfmt ") != 0 || Little(bytes, 16, 4) != 16 ||
        bytes.compare(36, 4, "data") != 0) {
        error = "not a 44-byte-header WAV file: " + file;
        return false;
    }
    wav.riffSize = Little(bytes, 4, 4);
    wav.format = static_cast<std::uint16_t>(Little(bytes, 20, 2));
    wav.channels = static_cast<std::uint16_t>(Little(bytes, 22, 2));
    wav.rate = Little(bytes, 24, 4);
    wav.byteRate = Little(bytes, 28, 4);
    wav.blockAlign = static_cast<std::uint16_t>(Little(bytes, 32, 2));
    wav.bits = static_cast<std::uint16_t>(Little(bytes, 34, 2));
    wav.dataSize = Little(bytes, 40, 4);
    wav.data = bytes.substr(44);
    // The RIFF size leaves out the first 8 bytes: a file of 1044 bytes must say 1036 there and
    // 1000 for its data. On a mismatch wav is already filled in although the result is false.
    if (wav.riffSize != bytes.size() - 8 || wav.dataSize != wav.data.size()) {
        error = "sizes disagree with the file's length: " + file;
        return false;
    }
    return true;
}

} // namespace kavro::test
