#pragma once

#include <string>
#include <string_view>

namespace kavro {

// Turns an internal path (backslashes allowed) into one for the file system, for reading. A
// path is taken in the form it exists in, tried first: its backslashes as slashes, else as
// written (a Linux name may hold a backslash). A path that exists in neither form has its
// backslashes made slashes and each component matched without regard to letter case, as on the
// platform the catalogues were made on. Components that match nothing stay as given.
std::string NativePath(std::string_view path);

// The same for a file to be created or replaced: its folder is found as NativePath finds
// it, but the name is used as given, so a differently cased file of the folder is never
// taken for it.
std::string NativeTargetPath(std::string_view path);

} // namespace kavro
