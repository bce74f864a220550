/*
 * Keeps the numbers, the totals line and the emptying of the selection in one place for the code
 * that edits it. RenumberSelection does not update the totals, so callers follow it with
 * ShowSelectionTotals.
 */
#include "selection/selection_list.h"

#include "catalog/core/app_state.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kavro {
namespace {

constexpr std::int64_t CdSeconds = 74 * 60;

} // namespace

void RenumberSelection(AppState& state, int from) {
    TrackList& sel = state.sel;
    for (int row = std::max(from, 0); row < sel.count(); ++row) {
        sel.song(row)->Number = row + 1;
        sel.refresh(row);
    }
    // Unconditional, because removing the last row changes the selection but leaves no row to
    // number.
    state.markSelectionChanged();
}

// For 45000 units, 4500000 bytes, tenths is 42.9 rounded to 43, printed as 4.3 padded to five
// characters.
std::string SelectionTotalText(int count, std::int64_t sizeHundreds, std::int64_t seconds) {
    // Tenths of a megabyte, halves to the even neighbour (the default rounding mode).
    const double tenths = std::nearbyint(static_cast<double>(sizeHundreds) * 100 / 1048576 * 10);
    char megabytes[32];
    std::snprintf(megabytes, sizeof megabytes, "%5.1f", tenths / 10);
    return "VKUP. " + NumberText(count) + " PESNI,," + megabytes +
           "MB, Vreme     : " + ZeroNumber(static_cast<std::int32_t>(seconds / 60), 2) + ":" +
           ZeroNumber(static_cast<std::int32_t>(seconds % 60), 2);
}

void ShowSelectionTotals(AppState& state) {
    std::int64_t sizeHundreds = 0;
    std::int64_t seconds = 0;
    for (const TSong* song : state.sel.songs()) {
        // Each size is cut to whole hundreds before it is added: two tracks of 199 bytes count as
        // 2, not 3.
        sizeHundreds += song->Size / 100;
        seconds += song->Seconds;
    }
    state.setSelTotal({SelectionTotalText(state.sel.count(), sizeHundreds, seconds),
                       seconds > CdSeconds, sizeHundreds});
}

void ClearSelection(AppState& state) {
    // The numbers are reset while the list still holds the tracks; a number left above zero would
    // make AddTracksToSelection refuse the track.
    for (TSong* song : state.sel.songs())
        song->Number = 0;
    state.sel.clear();
    state.SelectionFileName.clear();
    ShowSelectionTotals(state);
}

void NewSelection(AppState& state) {
    if (state.selectionChanged() && !Confirmed(state.dialogs, "Izborot ne e snimen.Go brisete?"))
        return;
    ClearSelection(state);
}

} // namespace kavro
