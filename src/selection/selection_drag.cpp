/*
 * Carries out drops, insertions, moves and removals on the selection list. A track's Number ties
 * these together: above zero it means that the track is selected and gives its row plus one, so
 * each edit has to keep it in line with the rows. The editing functions change the rows first,
 * then call RenumberSelection and ShowSelectionTotals.
 */
#include "selection/selection_drag.h"

#include "catalog/core/app_state.h"
#include "catalog/core/user_dialogs.h"
#include "selection/selection_list.h"

#include <algorithm>

namespace kavro {
namespace {

int ClampedDropRow(const AppState& state, int dropRow) {
    return std::clamp(dropRow, 0, state.sel.count());
}

} // namespace

std::string AlreadySelectedText(const TSong& song) {
    return "Pesna" + TrackTitle(song) + " e vekje izbrana !";
}

bool CanDropOnSelection(AppState& state, const TrackRows& source, int dropRow) {
    if (&source == &state.all) {
        const int p = ClampedDropRow(state, dropRow);
        // A drop row equal to the count lies below the last row, so no row is highlighted.
        state.sel.setCurrentRow(p < state.sel.count() ? p : -1);
        return true;
    }
    // The current row is left alone for a drag within the selection, because DropOnSelection takes
    // it as the row to move.
    return &source == &state.sel;
}

void DropOnSelection(AppState& state, const TrackRows& source, int dropRow) {
    if (&source == &state.all)
        DropTracks(state, state.all, dropRow);
    else if (&source == &state.sel && state.sel.currentRow() >= 0)
        MoveSelectionRow(state, state.sel.currentRow(), dropRow);
}

std::vector<TSong*> SelectedTracks(const TrackRows& list) {
    std::vector<TSong*> songs;
    for (const int row : list.selectedRows())
        songs.push_back(list.song(row));
    return songs;
}

void DropTracks(AppState& state, const TrackRows& source, int dropRow) {
    AddTracksToSelection(state, SelectedTracks(source), dropRow);
}

void AddTracksToSelection(AppState& state, const std::vector<int>& catalogueRows, int dropRow) {
    std::vector<TSong*> songs;
    for (const int row : catalogueRows)
        songs.push_back(state.all.song(row));
    AddTracksToSelection(state, songs, dropRow);
}

// Dropping X and Y at row 1 of A, B, C numbers them 2 and 3 and leaves p at 3; renumbering from
// there gives B 4 and C 5, and row 2, Y, becomes current.
void AddTracksToSelection(AppState& state, const std::vector<TSong*>& songs, int dropRow) {
    if (songs.empty())
        return;
    int p = ClampedDropRow(state, dropRow);
    for (TSong* song : songs) {
        if (song->Number > 0) {
            Tell(state.dialogs, AlreadySelectedText(*song), MessageKind::Error);
            continue;
        }
        // Set at once, so that the same track met again later in songs is refused too.
        song->Number = p + 1;
        state.sel.insert(p, song);
        ++p;
    }
    RenumberSelection(state, p);
    state.sel.setCurrentRow(p - 1);
    ShowSelectionTotals(state);
}

void AppendCatalogueSelection(AppState& state) {
    AppendCatalogueSelection(state, state.all);
}

void AppendCatalogueSelection(AppState& state, const TrackRows& list) {
    DropTracks(state, list, state.sel.count());
}

void MoveSelectionRow(AppState& state, int from, int dropRow) {
    int p = ClampedDropRow(state, dropRow);
    TSong* song = state.sel.song(from);
    state.sel.remove(from);
    // Taking a row out shifts those below it up by one, so a target further down shifts as well:
    // moving row 1 to drop row 3 turns A B C D into A C B D.
    if (from <= p)
        --p;
    p = std::max(p, 0);
    state.sel.insert(p, song);
    RenumberSelection(state, 0);
    state.sel.setCurrentRow(p);
    ShowSelectionTotals(state);
}

void RemoveSelectionRow(AppState& state) {
    const int row = state.sel.currentRow();
    if (row < 0 || !Confirmed(state.dialogs, "Brisete li pesna od izbor? "))
        return;
    // Without the zero the track would still count as selected, and adding it again would be
    // refused.
    state.sel.song(row)->Number = 0;
    state.sel.remove(row);
    RenumberSelection(state, row);
    ShowSelectionTotals(state);
    // Removing row 2 of three makes row 1 current; removing the only row gives -1, no current row.
    state.sel.setCurrentRow(std::min(row, state.sel.count() - 1));
}

} // namespace kavro
