#pragma once

#include <array>
#include <optional>
#include <string>

namespace kavro {

// The program's settings from the configuration file.
struct Settings {
    static constexpr int MaxSourcePaths = 20;

    // Entry 0 holds the import's source folder while an import runs; entries 1 to
    // SourcePathCount are the configured source paths, tried in order.
    std::array<std::string, MaxSourcePaths + 1> SourcePaths;
    int SourcePathCount = 0;
    std::string CopyPath;
    std::string PlayPath;
    std::string Player;
    // The integrated loudness, in LUFS, that the tracks of an audio CD are brought to; none
    // leaves them as they are.
    std::optional<double> Loudness;
};

} // namespace kavro
