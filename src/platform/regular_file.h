#pragma once

#include <string_view>

namespace kavro {

// True when name (an internal path, see NativePath) is a regular file, or a link to one: a
// track's file. Folders, devices and pipes are none; opening a pipe to read it would wait for
// a writer.
bool RegularFilePresent(std::string_view name);

} // namespace kavro
