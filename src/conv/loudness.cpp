/*
 * Feeds decoded samples to libebur128 and turns what it measured into one gain for the whole
 * track. Pieces go through add in stream order, result is read after the last of them, and
 * LoudnessGain works on that result alone. A null state_ marks a failed set-up, which add and
 * result then report.
 */
#include "conv/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace kavro {

LoudnessMeter::LoudnessMeter(std::int64_t rate, int channels)
    : state_(ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate),
                          EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK)),
      channels_(channels) {
    // Played on both channels, a mono track is twice as loud as one channel of it.
    if (state_ && channels == 1 && ebur128_set_channel(state_, 0, EBUR128_DUAL_MONO) != 0) {
        ebur128_destroy(&state_);
        state_ = nullptr;
    }
}

LoudnessMeter::~LoudnessMeter() {
    if (state_)
        ebur128_destroy(&state_);
}

bool LoudnessMeter::add(std::string_view samples) {
    if (!state_)
        return false;
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels_);
    // Declared outside the block because samples may be a view into it until the function returns.
    std::string joined;
    // In stereo a frame is 4 bytes: a piece of 10 gives 2 frames and carries 2 bytes, and a next
    // piece of 6 joins them to 8, 2 frames with nothing left.
    if (!carry_.empty()) {
        joined = std::move(carry_);
        joined.append(samples);
        samples = joined;
    }
    const std::size_t frames = samples.size() / frameBytes;
    std::vector<std::int16_t> frame(frames * static_cast<std::size_t>(channels_));
    std::memcpy(frame.data(), samples.data(), frame.size() * sizeof(std::int16_t));
    carry_.assign(samples.substr(frames * frameBytes));
    // A piece shorter than a frame is only carried, which is no failure.
    return frames == 0 || ebur128_add_frames_short(state_, frame.data(), frames) == EBUR128_SUCCESS;
}

std::optional<Loudness> LoudnessMeter::result() const {
    if (!state_)
        return std::nullopt;
    Loudness loudness{};
    if (ebur128_loudness_global(state_, &loudness.integrated) != EBUR128_SUCCESS)
        return std::nullopt;
    double peak = 0;
    for (int channel = 0; channel < channels_; ++channel) {
        double channelPeak = 0;
        if (ebur128_true_peak(state_, static_cast<unsigned>(channel), &channelPeak) !=
            EBUR128_SUCCESS)
            return std::nullopt;
        peak = std::max(peak, channelPeak);
    }
    // The library gives the peak as an amplitude where 1.0 is full scale, so 0.5 becomes about -6
    // dBTP.
    loudness.truePeak = 20 * std::log10(peak); // -infinity for silence
    return loudness;
}

double LoudnessGain(const Loudness& loudness, double target) {
    if (!std::isfinite(loudness.integrated) || !std::isfinite(loudness.truePeak))
        return 0;
    // At -20 LUFS with a peak of -3 dBTP, a target of -16 asks for 4 dB but the peak allows 1.9,
    // so 1.9 is the gain.
    return std::min(target - loudness.integrated,
                    TruePeakCeiling - TruePeakMargin - loudness.truePeak);
}

} // namespace kavro
