/*
 * Encodes five steady tones of one pitch into a temporary folder as a ToneFiles is built, so the
 * tracks differ only in loudness and length.
 */
#include "tone_files.h"

#include "tone_mp3.h"

namespace kavro::bench {

namespace {

constexpr double Frequency = 440;
constexpr int QuietLevel = 1500;
constexpr int LoudLevel = 14000;

} // namespace

ToneFiles::ToneFiles() {
    // Same order as Row, whose values index files_.
    const std::vector<std::vector<test::TonePart>> tones = {
        {{LongSeconds, Frequency, QuietLevel}},
        {{LongSeconds, Frequency, LoudLevel}},
        {{SplitAt, Frequency, QuietLevel}, {LongSeconds - SplitAt, Frequency, LoudLevel}},
        {{TrackSeconds, Frequency, LoudLevel}},
        {{TrackSeconds, Frequency, LoudLevel}},
    };
    const char* names[] = {"quiet.mp3", "loud.mp3", "split.mp3", "first.mp3", "second.mp3"};
    made_ = true;
    for (size_t i = 0; i < tones.size(); ++i) {
        files_.push_back(folder_.file(names[i]));
        // After one failure && skips later encodes, yet their paths are still listed.
        made_ =
            made_ && test::encode_mp3(test::steady_tone(tones[i]), 2, {"-b", "128"}, files_.back());
    }
}

} // namespace kavro::bench
