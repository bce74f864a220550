#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavro {

class AppState;

// Loads the file named by CatalogueFileName into the catalogue and the key index, shows it
// by artist and shows its totals. A file that cannot be opened changes nothing but the title.
void LoadCatalogue(AppState& state);

// Replaces the catalogue by the tracks of a catalogue file's contents, as LoadCatalogue does
// once the file is read. Lines without seven fields are shown to the user, at most a few of
// them one by one.
void LoadCatalogueText(AppState& state, std::string_view contents);

// Writes the catalogue in artist, album and track order. On failure the old file stays as it
// was, the user is told, and CatalogueChanged stays set. Answers whether the file was written.
bool WriteCatalogue(AppState& state, std::string_view name);

// Releases every track of the catalogue and empties the list and the key index.
void ClearCatalogue(AppState& state);

void ShowCatalogueName(AppState& state);

// The catalogue's file contents for its tracks in the order given.
std::string CatalogueFileText(AppState& state);

// The totals line of the catalogue: sizes in units of 100 bytes, play time in seconds.
std::string AllTotalText(int count, std::int64_t sizeHundreds, std::int64_t seconds);

} // namespace kavro
