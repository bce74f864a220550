#pragma once

#include <cstdint>

namespace kavro {

// The audio CD's format: 16-bit stereo at 44,100 Hz, in sectors of 1/75 s (588 sample frames).
// A track starts on a sector, so each one is counted in whole sectors, and the disc begins with
// a 2-second pause before its first track.
inline constexpr std::int64_t CdRate = 44100;
inline constexpr int CdChannels = 2;
inline constexpr std::int64_t SectorsPerSecond = 75;
inline constexpr std::int64_t SectorFrames = CdRate / SectorsPerSecond;
inline constexpr std::int64_t PregapSectors = 2 * SectorsPerSecond;
inline constexpr std::int64_t CdSectors = 74 * 60 * SectorsPerSecond; // a 74-minute CD

// The sectors that frames sample frames at rate take, the last one filled up.
constexpr std::int64_t SectorsOf(std::int64_t frames, std::int64_t rate) {
    return (frames * SectorsPerSecond + rate - 1) / rate;
}

} // namespace kavro
