#pragma once

#include <cstdint>
#include <string>

namespace kavro {

class AppState;

// Numbers the selection rows from index `from` to the last (row i gets Number i + 1) and
// marks the selection as changed, even when no row is left to number.
void RenumberSelection(AppState& state, int from);

// The totals line for a number of tracks, their size in units of 100 bytes and their seconds.
std::string SelectionTotalText(int count, std::int64_t sizeHundreds, std::int64_t seconds);

// Recomputes the selection's totals line, its size total and whether it shows in red.
void ShowSelectionTotals(AppState& state);

// Takes every track out of the selection and forgets its file. Leaves the selection's changed
// mark as it was.
void ClearSelection(AppState& state);

// The selection's "New": clears it, asking first when it has not been saved.
void NewSelection(AppState& state);

} // namespace kavro
