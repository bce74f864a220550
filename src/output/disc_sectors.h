#pragma once

#include "disc/cd_format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavro {

// The sectors a disc of these tracks takes (each track's play time in seconds), its pregap
// included.
std::int64_t DiscSectors(const std::vector<std::int32_t>& trackSeconds);

// The warning that a disc of this many sectors does not fit on a 74-minute CD, naming by how
// much; none when it fits.
std::optional<std::string> OverlongDiscWarning(std::int64_t discSectors);

} // namespace kavro
