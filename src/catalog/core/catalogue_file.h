#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavro {

class AppState;

// Writes the catalogue in artist, album and track order. On failure the old file stays as it
// was, the user is told, and the catalogue stays marked changed. Answers whether the file was
// written.
bool WriteCatalogue(AppState& state, std::string_view name);

void ShowCatalogueName(AppState& state);

// The catalogue's file contents for its tracks in the order given.
std::string CatalogueFileText(AppState& state);

// The totals line of the catalogue: sizes in units of 100 bytes, play time in seconds.
std::string AllTotalText(int count, std::int64_t sizeHundreds, std::int64_t seconds);
// Shows the totals line of the catalogue's tracks as they are now.
void ShowCatalogueTotals(AppState& state);

} // namespace kavro
