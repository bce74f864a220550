#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kavro {

// Told the bytes copied so far; answers false to stop the copy.
using CopyProgress = std::function<bool(std::int64_t copied)>;

// Copies the regular file source to target (native paths, used as given). Nothing already of the
// target's name is ever replaced: the copy then fails ("File exists"). The copy is written under a
// temporary name in the target's folder and named once every byte has been written, so a
// failed, stopped or short write (a full disk) leaves no partial target. On failure answers
// false with the reason in error.
bool CopyFileContents(std::string_view source, std::string_view target, std::string& error,
                      const CopyProgress& progress = {});

} // namespace kavro
