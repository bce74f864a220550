#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kavro {

class TSong;

// Tracks by TrackKey, compared without regard to case; each key is held once, for the track
// added last. Holds references only.
class KeyIndex {
public:
    // Builds the index from tracks in the order they were added.
    void assign(const std::vector<TSong*>& songs);
    void add(TSong* song);
    void clear() { entries_.clear(); }
    void remove(const TSong* song); // when the key names this very track
    // Every entry that names one of these tracks, in one pass over the index.
    void removeAll(const std::unordered_set<const TSong*>& songs);

    TSong* find(std::string_view key) const; // nullptr when absent
    std::size_t size() const { return entries_.size(); }

private:
    // Sorted by key; each the record's place in the record pool, half a pointer's size.
    std::vector<std::uint32_t> entries_;
};

} // namespace kavro
