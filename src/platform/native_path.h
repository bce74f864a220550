#pragma once

#include <string>
#include <string_view>

namespace kavro {

// Turns an internal path (backslashes allowed) into one for the file system. When the exact
// path does not exist, each component is matched without regard to letter case, as on the
// platform the catalogues were made on; components that match nothing stay as given.
std::string NativePath(std::string_view path);

} // namespace kavro
