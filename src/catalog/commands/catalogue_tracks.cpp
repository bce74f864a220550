#include "catalog/commands/catalogue_tracks.h"

#include "catalog/core/app_state.h"
#include "catalog/core/slices.h"
#include "catalog/core/song.h"
#include "selection/selection_list.h"

#include <algorithm>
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

std::vector<TSong*> AddTracks(AppState& state, NewTracks& tracks) {
    std::vector<TSong*> added = std::exchange(tracks.songs_, {});
    if (added.empty())
        return added;
    state.all.append(added);
    if (state.keyIndex.size() == 0) {
        state.keyIndex.assign(added);
    } else {
        for (TSong* song : added)
            state.keyIndex.add(song);
    }
    state.CatalogueChanged = true;
    return added;
}

std::vector<TSong*> AddTracks(AppState& state, const std::function<bool(TSong&)>& next) {
    NewTracks tracks;
    for (auto song = std::make_unique<TSong>(); next(*song); song = std::make_unique<TSong>()) {
        tracks.songs_.push_back(song.get());
        song.release();
    }
    return AddTracks(state, tracks);
}

void RemoveTracks(AppState& state, std::vector<int> rows) {
    if (rows.empty())
        return;
    std::unordered_set<const TSong*> doomed;
    doomed.reserve(rows.size());
    for (const int row : rows)
        doomed.insert(state.all.song(row));

    std::vector<int> selectionRows;
    for (int row = 0; row < state.sel.count(); ++row)
        if (doomed.contains(state.sel.song(row)))
            selectionRows.push_back(row);
    state.sel.removeRows(selectionRows);
    state.keyIndex.removeAll(doomed);
    state.all.removeRows(std::move(rows));
    for (const TSong* song : doomed)
        delete song;
    state.CatalogueChanged = true;

    if (!selectionRows.empty()) {
        RenumberSelection(state, 0);
        ShowSelectionTotals(state);
    }
}

void ClearCatalogue(AppState& state) {
    if (state.sel.count() > 0)
        ClearSelection(state);
    std::vector<TSong*> songs = state.all.songs();
    state.keyIndex.clear();
    state.all.clear();
    // Records and their names were made one after another: freed in the order of their
    // places, they are visited in the order they lie in memory.
    InPoolOrder(songs);
    for (TSong* song : songs)
        delete song;
}

} // namespace kavro
