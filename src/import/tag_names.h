#pragma once

#include "import/name_pattern.h"

#include <string>
#include <vector>

namespace kavro {

class ProgressDialogs;

// How far into a file from either end its tags are looked for.
inline constexpr long TagWindow = 1 << 20;

// The artist, album and title of each file's ID3v2, ID3v1 or APE tag (the first that has each),
// as UTF-8 with tabs and line breaks made blanks; empty where there is none or the file cannot
// be read. Files are native paths. Only regular files are opened, for reading only, and read
// only where tags are kept, within TagWindow of either end: a large file that holds no MPEG
// stream is never searched through. The reading runs on a worker thread under the progress
// window; Cancel ends it, and the answer then holds the files read before, in order.
std::vector<PatternNames> ReadTagNames(const std::vector<std::string>& files,
                                       ProgressDialogs& dialogs);

} // namespace kavro
