/*
 * Editing, deleting and searching in the catalogue list or in another list that shows some of its
 * tracks. An edit changes the song record of the current row, then refreshes that row. A deletion
 * turns the list's selected rows into catalogue rows and leaves the removal to RemoveTracks. A
 * search moves the list's current row and its selection to the next match.
 */
#include "commands/catalogue_editing.h"

#include "catalog/core/app_state.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "commands/catalogue_tracks.h"
#include "commands/edit_track_dialog.h"

#include <algorithm>
#include <unordered_set>

namespace kavro {
namespace {

// Rows shown above a found row.
constexpr int FindContextRows = 10;

// The catalogue rows of these rows of a list of catalogue tracks.
std::vector<int> CatalogueRows(const AppState& state, const TrackRows& list,
                               std::vector<int> rows) {
    if (&list == &state.all)
        return rows;
    // Another list numbers its rows differently, so the records are matched: its rows 0 and 2 may
    // be rows 5 and 90 of the catalogue.
    std::unordered_set<const TSong*> songs;
    for (const int row : rows)
        songs.insert(list.song(row));
    rows.clear();
    // Ends as soon as each distinct song has its row; the rows come out in ascending order.
    for (int row = 0; row < state.all.count() && rows.size() < songs.size(); ++row)
        if (songs.contains(state.all.song(row)))
            rows.push_back(row);
    return rows;
}

} // namespace

bool EditSong(AppState& state, EditTrackDialogs& dialogs, TSong& song) {
    // The dialog works on copies, so cancelling leaves the record as it was.
    std::string artist = song.Artist.str();
    std::string album = song.Album.str();
    std::string track = song.Track.str();
    if (!dialogs.editTrack(song.FileName.str(), artist, album, track))
        return false;
    state.notifyTracksAboutToChange();
    song.Artist = HeapText(StorableName(artist));
    song.Album = HeapText(StorableName(album));
    song.Track = HeapText(StorableName(track));
    return true;
}

void EditCurrentRow(AppState& state, TrackRows& list, EditTrackDialogs& dialogs) {
    const int row = list.currentRow();
    if (row < 0 || !EditSong(state, dialogs, *list.song(row)))
        return;
    state.markCatalogueChanged();
    list.refresh(row);
    if (&list != &state.sel) // a list of several selected rows
        list.setSelected(row, true);
    list.setCurrentRow(row);
}

void EditFocusedRow(AppState& state, TrackRows* focused, EditTrackDialogs& dialogs) {
    if (focused)
        EditCurrentRow(state, *focused, dialogs);
}

std::string DeleteTracksQuestion(int count) {
    if (count == 1)
        return "Delete the selected Song from the Database ?";
    return "Delete all " + NumberText(count) + " Selected songs from the Database ?";
}

void DeleteSelectedTracks(AppState& state) {
    DeleteSelectedTracks(state, state.all);
}

void DeleteSelectedTracks(AppState& state, TrackRows& list) {
    if (list.currentRow() < 0)
        return;
    std::vector<int> rows = list.selectedRows();
    if (rows.empty() || !Confirmed(state.dialogs, DeleteTracksQuestion(int(rows.size()))))
        return;
    // Taken before the removal can shorten the list. With current row 9 and 8 rows left, row 7
    // becomes current; an emptied list gets -1.
    const int current = list.currentRow();
    RemoveTracks(state, CatalogueRows(state, list, std::move(rows)));
    list.setCurrentRow(std::min(current, list.count() - 1));
}

void FindTrack(AppState& state) {
    FindTrack(state, state.all);
}

void FindTrack(AppState& state, TrackRows& all) {
    const std::optional<std::string> entered =
        state.dialogs.inputText("Find", "Pronajdi Pejac ili Pesna", state.LastSearchText);
    if (!entered)
        return;
    // Kept before searching, so a text that is not found is offered again next time.
    state.LastSearchText = *entered;
    const std::string wanted = UpperText(*entered);

    // A current row of -1 makes the search start at row 0.
    const int current = all.currentRow();
    // An empty text is found nowhere.
    for (int row = current + 1; !wanted.empty() && row < all.count(); ++row) {
        if (UpperText(all.text(row)).find(wanted) == std::string::npos)
            continue;
        if (current >= 0)
            all.setSelected(current, false);
        all.setSelected(row, true);
        all.setCurrentRow(row);
        // A match in row 25 puts row 15 at the top; one in row 4 gives row 0.
        all.setTopRow(std::max(row - FindContextRows, 0));
        return;
    }
    Tell(state.dialogs, "Ne najdov", MessageKind::Information);
}

} // namespace kavro
