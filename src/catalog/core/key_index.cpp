/*
 * Keeps one sorted entry for each track key and finds tracks by binary search. Entries hold no key
 * text: a search rebuilds keys from the records, so a record must stay alive with its key
 * unchanged while it is indexed.
 */
#include "catalog/core/key_index.h"

#include "catalog/core/key_sort.h"

#include "catalog/core/song.h"
#include "catalog/core/text.h"

#include <algorithm>
#include <string>

namespace kavro {
namespace {

std::uint32_t PlaceOf(const TSong* song) {
    return RecordPool().offsetOf(song);
}

TSong* SongAt(std::uint32_t place) {
    return reinterpret_cast<TSong*>(RecordPool().at(place));
}

// The first entry whose track's key is not before key.
template <typename Entries> auto FirstNotBefore(Entries& entries, std::string_view key) {
    // Works only while the entries stand in CompareText's order, so the sort used by assign must
    // agree with it.
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](std::uint32_t entry, std::string_view k) {
                                return CompareText(TrackKey(*SongAt(entry)), k) < 0;
                            });
}

} // namespace

void KeyIndex::assign(const std::vector<TSong*>& songs) {
    const KeySort sort(songs.size(),
                       [&](std::size_t i, std::string& keys) { AppendTrackKey(*songs[i], keys); });
    entries_.clear();
    entries_.reserve(songs.size());
    // Keys b, A, a for tracks 0, 1, 2 sort as 1, 2, 0; track 1 is skipped and the entries name 2
    // and 0.
    for (std::size_t n = 0; n < sort.size(); ++n) {
        // Of equal keys the one added last wins.
        if (n + 1 < sort.size() && sort.sameKeyAsNext(n))
            continue;
        entries_.push_back(PlaceOf(songs[sort.item(n)]));
    }
}

void KeyIndex::add(TSong* song) {
    const std::string key = TrackKey(*song);
    auto it = FirstNotBefore(entries_, key);
    // A track with an equal key is replaced in the index only.
    if (it != entries_.end() && CompareText(TrackKey(*SongAt(*it)), key) == 0)
        *it = PlaceOf(song);
    else
        entries_.insert(it, PlaceOf(song));
}

TSong* KeyIndex::find(std::string_view key) const {
    auto it = FirstNotBefore(entries_, key);
    return it != entries_.end() && CompareText(TrackKey(*SongAt(*it)), key) == 0 ? SongAt(*it)
                                                                                 : nullptr;
}

void KeyIndex::remove(const TSong* song) {
    auto it = FirstNotBefore(entries_, TrackKey(*song));
    // The entry may name a later track with the same key, which then stays.
    if (it != entries_.end() && *it == PlaceOf(song))
        entries_.erase(it);
}

void KeyIndex::removeAll(const std::unordered_set<const TSong*>& songs) {
    // Compares addresses without reading records, and the entries left keep their order.
    std::erase_if(entries_, [&](std::uint32_t entry) { return songs.contains(SongAt(entry)); });
}

} // namespace kavro
