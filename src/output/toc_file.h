#pragma once

#include "output/cue_sheet.h"

#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// A name in the character set of CD-TEXT, ISO 8859-1, which car stereos show: read as UTF-8
// (Windows-1252 where it is not valid UTF-8), typographic quotes, dashes and the ellipsis
// folded to their plain forms, other characters past Latin-1 made "?", control characters
// blanks, and blanks around it gone.
std::string CdTextLatin1(std::string_view text);

// The names of a disc cut to what its CD-TEXT holds: each at most 80 characters, and all of
// them, in the packs of 12 bytes a CD-TEXT block carries, within its 252 packs of text; the
// longest names are cut first. fields[0] is the disc's, then one a track, in order.
void FitCdText(std::vector<CueTrack>& fields);

// The cdrdao TOC file of an audio CD whose n-th track is SongFileName(n) in the file's folder,
// with CD-TEXT in English: the disc titled title, by "Various" or the one performer of all
// its tracks, and each track's title and performer. Every name is written, empty ones too,
// as the format wants an item on every track once one track has it.
std::string TocFileText(std::string_view title, const std::vector<CueTrack>& tracks);

} // namespace kavro
