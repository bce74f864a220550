#pragma once

#include <string>
#include <string_view>

namespace kavro {

class AppState;

// Loads the file named by CatalogueFileName into the catalogue and the key index, shows it
// by artist and shows its totals. A file that cannot be opened changes nothing but the title.
// Answers whether the file was read.
bool LoadCatalogue(AppState& state);

// Replaces the catalogue by the tracks of a catalogue file's contents, as LoadCatalogue does
// once the file is read. Lines without seven fields are shown to the user, at most a few of
// them one by one.
void LoadCatalogueText(AppState& state, std::string_view contents);

// Loads the catalogue at start-up and makes its first row current, after removing the temporary
// files that saves killed mid-way left beside it, then reads the selection file given, if any,
// as the selection's "Open" does. An error while loading is shown in the error box and the
// program goes on with an empty catalogue.
void LoadStartCatalogue(AppState& state, const std::string& selection = {});

} // namespace kavro
