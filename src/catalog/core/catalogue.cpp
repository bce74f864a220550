#include "catalog/core/catalogue.h"

#include "catalog/core/slices.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <numeric>
#include <unordered_set>
#include <utility>

namespace kavro {
namespace {

// Sorts records by their places in the record pool: a radix sort of their 32-bit offsets, in
// two passes of sixteen bits, much quicker than comparing a million addresses.
void InPoolOrder(std::vector<TSong*>& songs) {
    constexpr int DigitBits = 16;
    constexpr std::uint32_t DigitMask = (1u << DigitBits) - 1;
    std::vector<TSong*> sorted(songs.size());
    std::vector<std::size_t> starts;
    for (const int shift : {0, DigitBits}) {
        auto digit = [shift](const TSong* song) {
            return (RecordPool().offsetOf(song) >> shift) & DigitMask;
        };
        starts.assign(DigitMask + 2, 0);
        for (const TSong* song : songs)
            ++starts[digit(song) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (TSong* song : songs)
            sorted[starts[digit(song)]++] = song;
        songs.swap(sorted);
    }
}

} // namespace

NewTracks::~NewTracks() {
    for (const TSong* song : songs_)
        delete song;
}

void NewTracks::make(std::size_t count, const Fill& fill) {
    const std::size_t first = songs_.size();
    songs_.resize(first + count, nullptr);
    // A block of a catalogue file holds a few thousand lines.
    InSlices(count, 1 << 10, [&](std::size_t begin, std::size_t end) {
        // Records and names come from chunks of the pools taken for this thread alone.
        const SlabPool::Filler records(RecordPool());
        const SlabPool::Filler texts(TextPool());
        const TSong* previous = nullptr;
        for (std::size_t i = begin; i < end; ++i) {
            // Held before it is filled, so that a failure leaves it to be freed on the pools'
            // own thread, with the others.
            TSong* song = songs_[first + i] = new TSong;
            fill(i, *song, previous);
            previous = song;
        }
    });
}

bool NewTracks::makeOne(const std::function<bool(TSong&)>& fill) {
    auto song = std::make_unique<TSong>();
    if (!fill(*song))
        return false;
    songs_.push_back(song.release());
    return true;
}

Catalogue::~Catalogue() {
    clear();
}

const KeyIndex& Catalogue::keys() const {
    awaitKeys();
    return keys_;
}

void Catalogue::awaitKeys() const {
    keysMaker_.join();
}

std::vector<TSong*> Catalogue::add(NewTracks& tracks) {
    // A smaller catalogue is indexed at once: sooner than a worker would start.
    constexpr std::size_t KeysAsideFrom = 1 << 16;
    std::vector<TSong*> added = std::exchange(tracks.songs_, {});
    if (added.empty())
        return added;
    awaitKeys();
    if (keys_.size() == 0 && added.size() >= KeysAsideFrom) {
        keysMaker_.start([this, songs = added] { keys_.assign(songs); });
        rows_.append(added);
    } else if (keys_.size() == 0) {
        rows_.append(added);
        keys_.assign(added);
    } else {
        rows_.append(added);
        for (TSong* song : added)
            keys_.add(song);
    }
    return added;
}

std::vector<int> Catalogue::remove(std::vector<int> rows, TrackList& list) {
    awaitKeys();
    std::unordered_set<const TSong*> doomed;
    doomed.reserve(rows.size());
    for (const int row : rows)
        doomed.insert(rows_.song(row));

    std::vector<int> listRows;
    for (int row = 0; row < list.count(); ++row)
        if (doomed.contains(list.song(row)))
            listRows.push_back(row);
    list.removeRows(listRows);
    keys_.removeAll(doomed);
    rows_.removeRows(std::move(rows));
    for (const TSong* song : doomed)
        delete song;
    return listRows;
}

void Catalogue::clear() {
    awaitKeys();
    std::vector<TSong*> songs = rows_.songs();
    keys_.clear();
    rows_.clear();
    // Records and their names were made one after another: freed in the order of their
    // places, they are visited in the order they lie in memory.
    InPoolOrder(songs);
    for (TSong* song : songs)
        delete song;
}

void Catalogue::reorder(std::vector<TSong*> songs) {
    assert(songs.size() == rows_.songs().size());
    rows_.assign(std::move(songs));
}

} // namespace kavro
