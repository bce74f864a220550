#pragma once

#include <string>
#include <string_view>

namespace kavro {

// All names here are internal paths (see NativePath). A name with a NUL character inside
// names no file.

// True when a file of that name exists; a folder does not count.
bool FilePresent(std::string_view name);

// Reads a whole regular file; false when there is none of that name or it cannot be read.
// Devices, pipes and folders are never opened for reading, so none can block or flood us.
bool ReadWholeFile(std::string_view name, std::string& contents);

// Writes contents into a temporary file beside name and puts it in place of name only when
// every byte is on disk, so a failed write never leaves a damaged file. A symbolic link is
// followed: the file it names is replaced and the link stays. Temporary files left by a save
// that never finished are removed first. On failure answers false with the reason in error.
bool ReplaceFile(std::string_view name, std::string_view contents, std::string& error);

// Creates a new temporary file in a native folder, open for writing and locked, after
// removing the temporary files of writes that never finished; -1 with errno set when it
// cannot. Keep it open until it has been renamed into place (or removed): the lock tells
// later writers that it is still in use.
int CreateTemporaryFile(const std::string& folder, std::string& name);

} // namespace kavro
