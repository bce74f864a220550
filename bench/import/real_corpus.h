// A disc of real-sized MP3 files for the import's benchmarks: 3 to 6 minute tracks in seven
// kinds (CBR 128, 192 and 320, VBR with and without a Xing header, mono 22.05 kHz, VBR 48 kHz), a
// quarter with an ID3v2 tag and a tenth of those with a 114 KB cover, spread over 100 folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kavro::bench {

struct CorpusFile {
    std::string relative; // below the root, with slashes
    std::int32_t decodedMs = 0;
};

// Makes the files into root once (lame, on a few threads) with each one's decoded length, and
// reuses them on later runs; empty when lame fails.
std::vector<CorpusFile> MakeCorpus(const std::filesystem::path& root, int files);

} // namespace kavro::bench
