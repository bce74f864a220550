/*
 * Makes and frees track records while keeping the catalogue list, the key index and the selection
 * in step. New records reach the list and the index only once the whole batch is made. Records
 * being removed leave the selection, the index and the list before they are deleted, so none of
 * these is left pointing at freed memory.
 */
#include "catalog/catalogue_tracks.h"

#include "catalog/app_state.h"
#include "selection/selection_list.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace kavro {

std::vector<TSong*> AddTracks(AppState& state, const std::function<bool(TSong&)>& next) {
    std::vector<TSong*> added;
    try {
        for (auto song = std::make_unique<TSong>(); next(*song); song = std::make_unique<TSong>())
            added.push_back(song.release());
    } catch (...) {
        // Records already released from their unique_ptr belong to this vector alone, as nothing
        // has been appended to the catalogue yet.
        for (const TSong* song : added)
            delete song;
        throw;
    }
    if (added.empty())
        return added;
    state.all.append(added);
    // An empty index takes the whole batch at once; otherwise the records join those already
    // there.
    if (state.keyIndex.size() == 0) {
        state.keyIndex.assign(added);
    } else {
        for (TSong* song : added)
            state.keyIndex.add(song);
    }
    state.CatalogueChanged = true;
    return added;
}

void RemoveTracks(AppState& state, std::vector<int> rows) {
    if (rows.empty())
        return;
    // A row given twice still puts its record here once, so it is deleted once.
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
    // The pointers are taken before the list is cleared, as they are needed for freeing.
    std::vector<TSong*> songs = state.all.songs();
    state.keyIndex.clear();
    state.all.clear();
    // Records and their names were made one after another: freed in the order of their
    // addresses, they are visited in the order they lie in memory.
    std::sort(songs.begin(), songs.end());
    for (TSong* song : songs)
        delete song;
}

} // namespace kavro
