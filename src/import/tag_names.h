#pragma once

#include "import/name_pattern.h"

#include <string>

namespace kavro {

// The artist, album and title of a file's ID3v2, ID3v1 or APE tag (the first that has each), as
// UTF-8 with tabs and line breaks made blanks; empty where there is none or the file cannot be
// read. file is a native path.
PatternNames ReadTagNames(const std::string& file);

} // namespace kavro
