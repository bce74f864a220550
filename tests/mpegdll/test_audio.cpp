/*
 * Makes MP3 files from a generated sine sweep and decodes MP3 files with libmpg123 to get samples
 * or a length to compare against. The two decoding functions share decode_all and differ only in
 * what they do with each piece: one keeps the bytes, the other counts them. For encoding, an entry
 * of the kinds table supplies the channel count for the sweep and the options for lame. Reading
 * tab-separated tables stands apart from the audio work.
 */
#include "test_audio.h"

#include "tone_mp3.h"

#include <mpg123.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace kavro::test {

namespace {

// Decodes the whole file from its start in the format of its first frame, handing each piece of
// samples to take; false when the decoder finds no audio.
template <typename Take>
bool decode_all(const std::string& file, long& rate, int& channels, Take take) {
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears the accepted formats, so that the loop below can allow each supported rate with
    // 16-bit samples only. The decoder then keeps the file's own rate and channel count.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    int encoding = 0;
    // mpg123_getformat reads on to the first frame, so a file without audio fails here. take is
    // then not called and the result is false.
    const bool opened = mpg123_open(handle, file.c_str()) == MPG123_OK &&
                        mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK;
    if (opened) {
        // A later part of another rate or channel count comes out in the first one's.
        mpg123_format_none(handle);
        mpg123_format(handle, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO,
                      MPG123_ENC_SIGNED_16);
        unsigned char buffer[65536];
        for (;;) {
            size_t done = 0;
            // The bytes are handed on before the result is looked at, so samples delivered along
            // with an end code still count. A new-format notice does not end the loop; any other
            // code but MPG123_OK does, and the function still returns true.
            const int result = mpg123_read(handle, buffer, sizeof buffer, &done);
            take(buffer, done);
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
                break;
        }
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return opened;
}

} // namespace

std::optional<Pcm> full_decode(const std::string& file) {
    Pcm decoded;
    if (!decode_all(file, decoded.rate, decoded.channels, [&](const unsigned char* data, size_t n) {
            decoded.bytes.append(reinterpret_cast<const char*>(data), n);
        }))
        return std::nullopt;
    return decoded;
}

std::optional<int32_t> full_decode_ms(const std::string& file) {
    long rate = 0;
    int channels = 0;
    int64_t bytes = 0;
    if (!decode_all(file, rate, channels,
                    [&](const unsigned char*, size_t n) { bytes += static_cast<int64_t>(n); }))
        return std::nullopt;
    // Bytes become sample frames first and milliseconds last, as in Pcm::length_ms, so both round
    // down alike. Two seconds of 44100 Hz stereo are 352800 bytes: 88200 frames, times 1000,
    // divided by 44100, gives 2000.
    return static_cast<int32_t>(bytes / (2 * channels) * 1000 / rate);
}

const std::vector<Mp3Kind>& mp3_kinds() {
    // Tests pick entries by position, so new kinds belong at the end. Entries that leave out rate
    // and channels take the defaults of Mp3Kind, 44100 and 2.
    static const std::vector<Mp3Kind> kinds = {
        {"cbr128", {"-b", "128"}},
        {"cbr128-noxing", {"-b", "128", "-t"}},
        {"vbr", {"-V", "4"}},
        {"vbr-noxing", {"-V", "4", "-t"}},
        {"abr96", {"--abr", "96", "--resample", "44.1"}},
        {"mono", {"-b", "64"}, 44100, 1},
        {"22k", {"--resample", "22.05", "-b", "64"}, 22050},
        {"22k-vbr-noxing", {"--resample", "22.05", "-V", "6", "-t"}, 22050},
        {"id3v2", {"-b", "160", "--add-id3v2", "--tt", "Title", "--ta", "Artist"}},
        {"id3v2-vbr", {"-V", "2", "--add-id3v2", "--tt", "Title"}},
    };
    return kinds;
}

namespace {

// A rising sine sweep: every frame differs, so a sample offset shows in a comparison.
std::string sweep(int channels, double seconds) {
    const auto frames = static_cast<int64_t>(seconds * ToneRate);
    std::string data;
    data.reserve(static_cast<size_t>(frames * channels * 2));
    double phase = 0;
    for (int64_t i = 0; i < frames; ++i) {
        // Climbs from 200 Hz to just under 2000 Hz, passing 1100 Hz halfway.
        const double frequency = 200.0 + 1800.0 * static_cast<double>(i) / frames;
        // The phase is summed step by step because the frequency changes with each sample; the
        // wave therefore runs on without jumps.
        phase += 2 * std::numbers::pi * frequency / ToneRate;
        const auto value = static_cast<int16_t>(12000 * std::sin(phase));
        // Each channel gets the same sample, low byte first: 0x1234 is stored as 34 12.
        for (int c = 0; c < channels; ++c) {
            data.push_back(static_cast<char>(value & 0xff));
            data.push_back(static_cast<char>((value >> 8) & 0xff));
        }
    }
    return data;
}

} // namespace

// kind.rate is not used here. The sweep is generated at ToneRate, and only a resample option among
// lame's arguments changes the rate of the file.
bool make_mp3(const Mp3Kind& kind, double seconds, const std::string& target) {
    // lame reads raw samples at 44.1 kHz stereo or mono and resamples where the kind asks.
    return encode_mp3(sweep(kind.channels, seconds), kind.channels, kind.lame_options, target);
}

std::vector<std::vector<std::string>> read_table(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        // Neighbouring tabs give an empty field between them, but a tab at the end of a line adds
        // none. An empty line has no fields and is dropped.
        while (std::getline(stream, field, '\t'))
            fields.push_back(field);
        if (!fields.empty())
            rows.push_back(fields);
    }
    return rows;
}

} // namespace kavro::test
