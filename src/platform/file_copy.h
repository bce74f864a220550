#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace kavro {

// Told the bytes copied so far; answers false to stop the copy.
using CopyProgress = std::function<bool(std::int64_t copied)>;

// Copies the regular file source to target (internal paths), replacing a file of that name.
// The copy is written under a temporary name in the target's folder and renamed once every
// byte has been written, so a failed, stopped or short write (a full disk) leaves no partial
// target and answers false.
bool CopyFileContents(std::string_view source, std::string_view target,
                      const CopyProgress& progress = {});

} // namespace kavro
