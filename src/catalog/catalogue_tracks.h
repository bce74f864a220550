#pragma once

#include <functional>
#include <vector>

namespace kavro {

class AppState;
class TSong;

// The catalogue owns every track record; records are made and freed only here, so the
// catalogue list, the key index, the selection and the changed flag never disagree.

// Makes new records, each filled by next() until it answers false, and appends them to the
// catalogue list and the key index; sets CatalogueChanged. Answers the records added.
std::vector<TSong*> AddTracks(AppState& state, const std::function<bool(TSong&)>& next);

// Removes these rows of the catalogue list (any order) from the catalogue, the selection and
// the key index, and frees their records; sets CatalogueChanged. A selection that lost rows is
// renumbered and its totals shown again.
void RemoveTracks(AppState& state, std::vector<int> rows);

// Frees every record and empties the catalogue list, the key index and the selection.
void ClearCatalogue(AppState& state);

} // namespace kavro
