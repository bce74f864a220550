#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

namespace kavro {

class TSong;

// The rows of songs whose artist, album, track name or CD ID holds every word (as FilterWords
// gives them), ascending: what a FilterIndex of them answers, found by reading every row's names
// on a few threads at once, for the time before the index is made. Stopped, it answers nothing.
std::vector<std::uint32_t> ScanMatching(const std::vector<TSong*>& songs,
                                        const std::vector<std::string>& words,
                                        std::stop_token stop = {});

} // namespace kavro
