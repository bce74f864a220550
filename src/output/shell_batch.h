#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// Text that sh reads back as exactly these bytes, whatever they hold: in single quotes, each
// single quote written as '\''.
std::string ShellQuoted(std::string_view text);

// The song file of the n-th row (from 1), as the conversion batch names it: song01.wav ...
std::string SongFileName(int n);

// What the conversion batch for sh does.
struct ShellBatch {
    std::vector<std::string> names; // each row's file in the folder of copies
    std::size_t discTracks = 0;     // the first rows, which the disc holds
    std::string tocName;            // the disc's TOC file, in the same folder
    std::string converterFolder;    // where kavro-conv is when it is not on the PATH
    std::optional<double> loudness; // kavro-conv's --loudness target, in LUFS
};

// The conversion batch for sh, beside the one for the old platform: it converts the n-th name
// into SongFileName(n) with kavro-conv, as many at a time as the machine has cores, telling
// which file of how many it starts, and stops with status 1 when one fails; then it says how
// to burn the disc. It runs in its own folder.
std::string ShellBatchText(const ShellBatch& batch);

} // namespace kavro
