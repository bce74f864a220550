#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// What the disc tells of one track (CD-TEXT).
struct CueTrack {
    std::string performer;
    std::string title;
};

// A name as a cue sheet can hold it, between double quotes that have no escape: quotes become
// single quotes, control characters blanks, blanks around it go, and it is cut to the format's
// 80 characters without splitting a UTF-8 character. Empty when nothing is left.
std::string CueText(std::string_view text);

// The cue sheet of an audio CD whose n-th track is SongFileName(n) in the sheet's folder,
// titled title; empty names are left out, as burners refuse them.
std::string CueSheetText(std::string_view title, const std::vector<CueTrack>& tracks);

} // namespace kavro
