/*
 * Synthesises sine tones as PCM samples and hands them to the lame program through a raw file
 * beside the target, which is removed whether or not lame succeeds.
 */
#include "tone_mp3.h"

#include "run_program.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace kavro::test {

std::string steady_tone(const std::vector<TonePart>& parts, int channels) {
    std::string data;
    int64_t n = 0;
    for (const TonePart& part : parts) {
        const auto frames = static_cast<int64_t>(part.seconds * ToneRate);
        // n runs on across the parts instead of starting again at 0, so two parts of one frequency
        // join without a jump in the wave.
        for (int64_t i = 0; i < frames; ++i, ++n) {
            const auto value = static_cast<int16_t>(
                part.level * std::sin(2 * std::numbers::pi * part.frequency * n / ToneRate));
            for (int c = 0; c < channels; ++c) {
                // Low byte first: a value of 258 (0x0102) is stored as 02 01.
                data.push_back(static_cast<char>(value & 0xff));
                data.push_back(static_cast<char>((value >> 8) & 0xff));
            }
        }
    }
    return data;
}

std::vector<std::string> lame_raw_arguments(int channels) {
    return {"lame",
            "--quiet",
            "-r",
            "-s",
            "44.1",
            "--bitwidth",
            "16",
            "--signed",
            "--little-endian",
            "-m",
            channels == 1 ? "m" : "j"};
}

bool encode_mp3(const std::string& samples, int channels,
                const std::vector<std::string>& lame_options, const std::string& target) {
    const std::string raw = target + ".raw";
    // The unnamed stream is destroyed at the end of this statement, so the samples are written out
    // and the file closed before lame reads it.
    std::ofstream(raw, std::ios::binary) << samples;
    std::vector<std::string> arguments = lame_raw_arguments(channels);
    arguments.insert(arguments.end(), lame_options.begin(), lame_options.end());
    arguments.push_back(raw);
    arguments.push_back(target);
    const bool made = run_program(arguments) == 0;
    std::remove(raw.c_str());
    return made;
}

} // namespace kavro::test
