#pragma once

#include <cstdint>
#include <string_view>

namespace kavro {

// The length in bytes of the regular file at an internal path, or -1 when there is none
// (folders, devices and pipes count as none). 64 bits: files of 2 GiB and more stay right.
std::int64_t FileSizeOf(std::string_view path);

} // namespace kavro
