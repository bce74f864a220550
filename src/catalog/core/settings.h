#pragma once

#include <array>
#include <string>

namespace kavro {

// The program's settings from the configuration file.
struct Settings {
    static constexpr int MaxSourcePaths = 20;

    // Entries 1 to SourcePathCount are the configured source paths, tried in order, numbered as
    // the file's keys are; entry 0 is not used.
    std::array<std::string, MaxSourcePaths + 1> SourcePaths;
    int SourcePathCount = 0;
    std::string CopyPath;
    std::string PlayPath;
    std::string Player;
    // The folder an import scans, tried before the source paths while the import runs; never in
    // the file.
    std::string importRoot;
};

} // namespace kavro
