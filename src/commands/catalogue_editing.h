#pragma once

#include <string>

namespace kavro {

class AppState;
class EditTrackDialogs;
class TrackRows;
class TSong;

// Edits the track's artist, album and track names in the edit dialog; its file name is only
// shown. Answers whether the user confirmed.
bool EditSong(AppState& state, EditTrackDialogs& dialogs, TSong& song);

// Edits the track of the list's current row (the catalogue or the selection) and rewrites
// that row; nothing when the list has no current row.
void EditCurrentRow(AppState& state, TrackRows& list, EditTrackDialogs& dialogs);

// The edit button: edits the current row of the list of tracks that has the keyboard focus
// (null when the focus is elsewhere).
void EditFocusedRow(AppState& state, TrackRows* focused, EditTrackDialogs& dialogs);

// The question before deleting count selected catalogue tracks.
std::string DeleteTracksQuestion(int count);

// The Delete key of the catalogue list: after asking, removes the selected tracks from the
// catalogue, the selection and the key index and frees them. Nothing while the list has no
// current row or no selected row. The list is the catalogue's or one showing some of its
// tracks (the rows a filter shows).
void DeleteSelectedTracks(AppState& state);
void DeleteSelectedTracks(AppState& state, TrackRows& list);

// Finds the next catalogue row below the current one that holds the text asked for, without
// regard to the case of a to z; no wrapping to the top. The list is the catalogue's or one
// showing some of its tracks.
void FindTrack(AppState& state);
void FindTrack(AppState& state, TrackRows& list);

} // namespace kavro
