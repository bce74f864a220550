#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavro {

class TSong;

enum class DuplicateKind {
    SameNames,       // artist and track name alike, play times close
    SameSizeAndTime, // the same number of bytes playing as long, under any names
};

// Tracks that are probably one recording, on at least two CDs, ordered by CD and play time.
struct DuplicateGroup {
    DuplicateKind kind;
    std::vector<TSong*> songs;
};

// Play times of one recording may differ this much (seconds) between rips.
inline constexpr int DuplicateSecondsApart = 2;

// A name as duplicates compare it: letter case, blanks and punctuation left out, so that
// "AC/DC" and "ac dc" are alike. Characters beyond ASCII are kept as they are.
std::string DuplicateName(std::string_view name);

// The groups among these tracks. Tracks with alike artist and track names form a group when
// each one's play time is within DuplicateSecondsApart of the next; tracks of one size (known,
// above 0) and one play time form a group whatever their names, unless one group of the first
// kind holds them all already. A group spans at least two CDs. Groups of the first kind come
// first, each kind in order of its first track's names.
std::vector<DuplicateGroup> FindDuplicates(const std::vector<TSong*>& songs);

} // namespace kavro
