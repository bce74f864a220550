#pragma once

#include <string>
#include <string_view>

namespace kavro {

// The names a pattern reads from a text.
struct PatternNames {
    std::string artist, album, track;
};

// A user's format such as "Artist-Album-Track" as a pattern: upper-cased (a to z), with ARTIST,
// ALBUM and TRACK replaced by %1, %2 and %3 in that order.
std::string NamePattern(std::string_view format);

// Matches pattern against text. %1, %2 and %3 take the text up to the next separator of the
// pattern (or all the rest at the pattern's end), trimmed, into the artist, album or track,
// each joined to what the field already holds by one blank; any other character of the pattern
// skips the text up to and past that character, compared without regard to the case of a to z.
void ApplyNamePattern(std::string_view pattern, std::string_view text, PatternNames& names);

} // namespace kavro
