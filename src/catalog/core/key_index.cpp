/*
 * Keeps track pointers sorted by key in a plain vector and finds them by binary search. The keys
 * are not stored but built from the records at each comparison, so a track's key must not change
 * while the index holds it.
 */
#include "catalog/core/key_index.h"

#include "catalog/core/key_sort.h"

#include "catalog/core/song.h"
#include "catalog/core/text.h"

#include <algorithm>
#include <string>

namespace kavro {
// Sorts all tracks at once, which spares the shifting of entries that add causes for each new key.
void KeyIndex::assign(const std::vector<TSong*>& songs) {
    const KeySort sort(songs.size(),
                       [&](std::size_t i, std::string& keys) { AppendTrackKey(*songs[i], keys); });
    entries_.clear();
    entries_.reserve(songs.size());
    for (std::size_t n = 0; n < sort.size(); ++n) {
        // Of equal keys the one added last wins.
        if (n + 1 < sort.size() && sort.sameKeyAsNext(n))
            continue;
        // With items 4 and 7 under one key, 4 is skipped and 7 is kept.
        entries_.push_back(songs[sort.item(n)]);
    }
}

void KeyIndex::add(TSong* song) {
    const std::string key = TrackKey(*song);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const TSong* entry, const std::string& k) {
                                   return CompareText(TrackKey(*entry), k) < 0;
                               });
    // lower_bound stops at the first entry not below the key: either the same key, whose entry is
    // replaced, or the place to insert.
    if (it != entries_.end() && CompareText(TrackKey(**it), key) == 0)
        *it = song;
    else
        entries_.insert(it, song);
}

TSong* KeyIndex::find(std::string_view key) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const TSong* entry, std::string_view k) {
                                   return CompareText(TrackKey(*entry), k) < 0;
                               });
    return it != entries_.end() && CompareText(TrackKey(**it), key) == 0 ? *it : nullptr;
}

void KeyIndex::remove(const TSong* song) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), TrackKey(*song),
                               [](const TSong* entry, const std::string& k) {
                                   return CompareText(TrackKey(*entry), k) < 0;
                               });
    // The pointer is compared, not just the key, since a track added later may have taken over
    // this entry and must keep it.
    if (it != entries_.end() && *it == song)
        entries_.erase(it);
}

void KeyIndex::removeAll(const std::unordered_set<const TSong*>& songs) {
    // Only addresses are compared, and the entries that stay keep their order, so the index
    // remains sorted.
    std::erase_if(entries_, [&](const TSong* entry) { return songs.contains(entry); });
}

} // namespace kavro
