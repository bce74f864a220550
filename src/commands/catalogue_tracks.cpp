/*
 * Adds and removes catalogue records, then brings the changed flag and the selection up to date.
 * Adding or removing nothing leaves the flag alone.
 */
#include "commands/catalogue_tracks.h"

#include "catalog/core/app_state.h"
#include "selection/selection_list.h"

#include <utility>

namespace kavro {

std::vector<TSong*> AddTracks(AppState& state, NewTracks& tracks) {
    std::vector<TSong*> added = state.catalogue.add(tracks);
    if (!added.empty())
        state.markCatalogueChanged();
    return added;
}

std::vector<TSong*> AddTracks(AppState& state, const std::function<bool(TSong&)>& next) {
    NewTracks tracks;
    while (tracks.makeOne(next)) {
    }
    return AddTracks(state, tracks);
}

void RemoveTracks(AppState& state, std::vector<int> rows) {
    if (rows.empty())
        return;
    // The answer is non-empty when the selection lost rows too; only then is it renumbered.
    const bool selectionChanged = !state.catalogue.remove(std::move(rows), state.sel).empty();
    state.markCatalogueChanged();
    if (selectionChanged) {
        RenumberSelection(state, 0);
        ShowSelectionTotals(state);
    }
}

void ClearCatalogue(AppState& state) {
    // The selection is emptied first, while the records are still there.
    if (state.sel.count() > 0)
        ClearSelection(state);
    state.catalogue.clear();
}

} // namespace kavro
