/*
 * Adds up the sectors a selection takes on a CD and words the warning when they exceed CdSectors.
 */
#include "output/disc_sectors.h"

#include <algorithm>
#include <cstdio>

namespace kavro {
namespace {

// m:ss.hh, the hundredths rounded up so that any excess shows.
std::string Duration(std::int64_t sectors) {
    // Adding one less than the divisor rounds up: 1 sector is 174 / 75 = 2 hundredths, shown as
    // 0:00.02.
    const std::int64_t hundredths = (sectors * 100 + SectorsPerSecond - 1) / SectorsPerSecond;
    const std::int64_t seconds = hundredths / 100;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60), static_cast<long long>(hundredths % 100));
    return text;
}

} // namespace

std::int64_t DiscSectors(const std::vector<std::int32_t>& trackSeconds) {
    std::int64_t sectors = PregapSectors;
    // A negative play time counts as 0. Tracks of 200 and 240 seconds take 150 + 15000 + 18000 =
    // 33150 sectors.
    for (const std::int32_t seconds : trackSeconds)
        sectors += SectorsOf(std::max<std::int32_t>(seconds, 0), 1);
    return sectors;
}

std::optional<std::string> OverlongDiscWarning(std::int64_t discSectors) {
    // The limit is 333000 sectors; a disc of exactly that many fits, and 333001 is 1 sector over.
    const std::int64_t over = discSectors - CdSectors;
    if (over <= 0)
        return std::nullopt;
    return "The selection is " + Duration(over) + " longer than a 74-minute audio CD holds (" +
           std::to_string(over) + (over == 1 ? " sector" : " sectors") +
           " of 1/75 s too many). Copy it anyway?";
}

} // namespace kavro
