/*
 * Edits, deletes and finds tracks, asking the user through state.dialogs. An edit reaches the
 * record behind a list's current row, and only a confirmed one sets CatalogueChanged and refreshes
 * the row. Deleting notes the doomed records first, takes them out of the selection, the key index
 * and the catalogue list, and frees them last. Finding moves the current row, which is also where
 * the next search starts.
 */
#include "catalog/catalogue_editing.h"

#include "catalog/app_state.h"
#include "catalog/text.h"
#include "catalog/user_dialogs.h"
#include "selection/confirm.h"
#include "selection/selection_list.h"

#include <algorithm>
#include <unordered_set>

namespace kavro {
namespace {

// Rows shown above a found row.
constexpr int FindContextRows = 10;

} // namespace

// The dialog works on copies of the names, so a cancelled edit leaves the record untouched.
bool EditSong(AppState& state, TSong& song) {
    std::string artist = song.Artist.str();
    std::string album = song.Album.str();
    std::string track = song.Track.str();
    if (!state.dialogs.editTrack(song.FileName.str(), artist, album, track))
        return false;
    song.Artist = HeapText(artist);
    song.Album = HeapText(album);
    song.Track = HeapText(track);
    return true;
}

void allDblClick(AppState& state, TrackList& list) {
    const int row = list.currentRow();
    if (row < 0 || !EditSong(state, *list.song(row)))
        return;
    state.CatalogueChanged = true;
    list.refresh(row);
    if (&list == &state.all)
        list.setSelected(row, true);
    list.setCurrentRow(row);
}

void EditTrackBtnClick(AppState& state, TrackList* focused) {
    if (focused == &state.sel || focused == &state.all)
        allDblClick(state, *focused);
}

std::string DeleteTracksQuestion(int count) {
    if (count == 1)
        return "Delete the selected Song from the Database ?";
    return "Delete all " + NumberText(count) + " Selected songs from the Database ?";
}

void DeleteSelectedTracks(AppState& state) {
    TrackList& all = state.all;
    if (all.currentRow() < 0)
        return;
    const std::vector<int> rows = all.selectedRows();
    if (rows.empty() || !Confirmed(state.dialogs, DeleteTracksQuestion(int(rows.size()))))
        return;
    state.CatalogueChanged = true;
    int current = all.currentRow();

    // The records are looked up now, while the row numbers still hold. The set answers the lookups
    // from the selection, the vector is what gets freed.
    std::unordered_set<const TSong*> doomed;
    doomed.reserve(rows.size());
    std::vector<TSong*> songs;
    songs.reserve(rows.size());
    for (const int row : rows) {
        songs.push_back(all.song(row));
        doomed.insert(all.song(row));
    }

    // The selection has row numbers of its own, so its rows are matched by record.
    std::vector<int> selectionRows;
    for (int row = 0; row < state.sel.count(); ++row)
        if (doomed.contains(state.sel.song(row)))
            selectionRows.push_back(row);
    state.sel.removeRows(selectionRows);
    state.keyIndex.removeAll(doomed);
    all.removeRows(rows);
    // Freed only now that the selection, the index and the list have let go of them.
    for (TSong* song : songs)
        delete song;

    if (!selectionRows.empty()) {
        RenumberSelection(state, 0);
        ShowSelectionTotals(state);
    }
    // With 5 rows, current row 4 and rows 3 and 4 deleted, this gives 2; an emptied list gives -1.
    current = std::min(current, all.count() - 1);
    all.setCurrentRow(current);
}

void FindTrack(AppState& state) {
    const std::optional<std::string> entered =
        state.dialogs.inputText("Find", "Pronajdi Pejac ili Pesna", state.LastSearchText);
    if (!entered)
        return;
    state.LastSearchText = *entered;
    const std::string wanted = UpperText(*entered);

    TrackList& all = state.all;
    // From -1 the search starts at row 0. The current row itself is skipped, so repeating a search
    // moves on.
    const int current = all.currentRow();
    // An empty text is found nowhere.
    for (int row = current + 1; !wanted.empty() && row < all.count(); ++row) {
        if (UpperText(all.text(row)).find(wanted) == std::string::npos)
            continue;
        if (current >= 0)
            all.setSelected(current, false);
        all.setSelected(row, true);
        all.setCurrentRow(row);
        // A hit in row 25 puts row 15 on top; one in row 4 puts row 0 there.
        all.setTopRow(std::max(row - FindContextRows, 0));
        return;
    }
    Tell(state.dialogs, "Ne najdov", MessageKind::Information);
}

} // namespace kavro
