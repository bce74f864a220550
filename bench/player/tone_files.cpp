#include "tone_files.h"

#include "test_audio.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>

namespace kavro::bench {

namespace {

constexpr long Rate = 44100;
constexpr int QuietLevel = 1500;
constexpr int LoudLevel = 14000;

struct Part {
    double seconds;
    int level;
};

// A 440 Hz stereo tone made of parts of their own level, encoded at 128 kbit/s.
bool MakeTone(const std::vector<Part>& parts, const std::string& target) {
    const std::string raw = target + ".raw";
    {
        std::ofstream out(raw, std::ios::binary);
        int64_t n = 0;
        for (const Part& part : parts) {
            const auto frames = static_cast<int64_t>(part.seconds * Rate);
            for (int64_t i = 0; i < frames; ++i, ++n) {
                const auto value = static_cast<int16_t>(
                    part.level * std::sin(2 * std::numbers::pi * 440.0 * n / Rate));
                const char bytes[2] = {static_cast<char>(value & 0xff),
                                       static_cast<char>((value >> 8) & 0xff)};
                out.write(bytes, 2).write(bytes, 2);
            }
        }
    }
    const bool made =
        test::run_program({"lame", "--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "--signed",
                           "--little-endian", "-m", "j", "-b", "128", raw, target}) == 0;
    std::remove(raw.c_str());
    return made;
}

} // namespace

ToneFiles::ToneFiles() {
    const std::vector<std::vector<Part>> tones = {
        {{LongSeconds, QuietLevel}},
        {{LongSeconds, LoudLevel}},
        {{SplitAt, QuietLevel}, {LongSeconds - SplitAt, LoudLevel}},
        {{TrackSeconds, LoudLevel}},
        {{TrackSeconds, LoudLevel}},
    };
    const char* names[] = {"quiet.mp3", "loud.mp3", "split.mp3", "first.mp3", "second.mp3"};
    made_ = true;
    for (size_t i = 0; i < tones.size(); ++i) {
        files_.push_back(folder_.file(names[i]));
        made_ = made_ && MakeTone(tones[i], files_.back());
    }
}

} // namespace kavro::bench
