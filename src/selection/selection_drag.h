#pragma once

#include <string>
#include <vector>

namespace kavro {

class AppState;
class TrackRows;
class TSong;

// Drops onto the selection list. A drop row runs from 0 to the number of selection rows;
// the number of rows stands for "below the last row".

// Whether a drag from source may be dropped on the selection at dropRow; a drag from the
// catalogue highlights the row the tracks will go before (none when they will be appended).
bool CanDropOnSelection(AppState& state, const TrackRows& source, int dropRow);

// A drop from the catalogue adds its selected tracks; a drop from the selection moves its
// current row.
void DropOnSelection(AppState& state, const TrackRows& source, int dropRow);

// Inserts these tracks at dropRow, refusing each one that is already selected with a message;
// the last inserted row becomes current.
void AddTracksToSelection(AppState& state, const std::vector<TSong*>& songs, int dropRow);
// The same for the tracks of these catalogue rows (ascending).
void AddTracksToSelection(AppState& state, const std::vector<int>& catalogueRows, int dropRow);

// The tracks of a list's selected rows, from the top.
std::vector<TSong*> SelectedTracks(const TrackRows& list);

// A drop of the selected rows of a list of catalogue tracks other than the catalogue list (the
// rows a filter shows, say): they are added as the catalogue's own are.
void DropTracks(AppState& state, const TrackRows& source, int dropRow);

// Insert and Enter in the catalogue list: its selected tracks go to the end of the selection,
// as a drop below the last row puts them. The list is the catalogue's or one showing some of
// its tracks.
void AppendCatalogueSelection(AppState& state);
void AppendCatalogueSelection(AppState& state, const TrackRows& list);

// Moves the selection row `from` to just before the row it was dropped on.
void MoveSelectionRow(AppState& state, int from, int dropRow);

// The Delete key of the selection list: takes the current row out after asking.
void RemoveSelectionRow(AppState& state);

std::string AlreadySelectedText(const TSong& song);

} // namespace kavro
