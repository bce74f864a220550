#pragma once

#include "catalog/core/catalogue.h"

#include <functional>
#include <vector>

namespace kavro {

class AppState;
class TSong;

// The catalogue commands that add and remove tracks: the catalogue's own changes, with the
// selection, its totals and the changed flag kept in step.

// Appends the new records to the catalogue, leaving tracks empty; marks the catalogue changed
// when there were any. Answers the records added.
std::vector<TSong*> AddTracks(AppState& state, NewTracks& tracks);
// The same for new records, each filled by next() until it answers false.
std::vector<TSong*> AddTracks(AppState& state, const std::function<bool(TSong&)>& next);

// Removes these rows of the catalogue list (any order) from the catalogue, the selection and
// the key index, and frees their records; marks the catalogue changed. A selection that lost
// rows is renumbered and its totals shown again.
void RemoveTracks(AppState& state, std::vector<int> rows);

// Empties the selection and the catalogue, freeing every record.
void ClearCatalogue(AppState& state);

} // namespace kavro
