#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// Text that sh reads back as exactly these bytes, whatever they hold: in single quotes, each
// single quote written as '\''.
std::string ShellQuoted(std::string_view text);

// The song file of the n-th row (from 1), as the conversion batch names it: song01.wav ...
std::string SongFileName(int n);

// The conversion batch for sh, beside the one for the old platform: it converts the n-th name
// of the folder of copies into SongFileName(n) with kavro-conv, telling which file of how many
// it is at, then says how to burn the disc that cueName (in the same folder) describes. It
// runs in its own folder, and finds kavro-conv on the PATH or in converterFolder.
std::string ShellBatchText(const std::vector<std::string>& names, std::string_view cueName,
                           std::string_view converterFolder);

} // namespace kavro
