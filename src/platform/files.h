#pragma once

#include <string>
#include <string_view>

namespace kavro {

// All names here are internal paths (see NativePath).

// True when a file of that name exists; a folder does not count.
bool FilePresent(std::string_view name);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(std::string_view name, std::string& contents);

// Writes contents into a temporary file beside name and puts it in place of name only when
// every byte is on disk, so a failed write never leaves a damaged file. On failure answers
// false with the reason in error.
bool ReplaceFile(std::string_view name, std::string_view contents, std::string& error);

} // namespace kavro
