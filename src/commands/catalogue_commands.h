#pragma once

#include <string>

namespace kavro {

class AppState;
struct FileDialogRequest;

// The file dialogs of the catalogue file.
FileDialogRequest CatalogueFileRequest();

// Offers to save a changed catalogue and a changed selection. Answers false (stop) when the
// user cancels, or answers Yes and the save then does not happen, so nothing unsaved is lost.
bool AskSaveChanges(AppState& state);

// The catalogue's "Save": a catalogue without a file asks for a name first. Answers whether
// the catalogue was written; one saved under a new name is the one the next start opens.
bool SaveCatalogue(AppState& state);

// The catalogue's "Open": after the save questions, asks for a file and opens it.
void OpenCatalogue(AppState& state);
// Loads the catalogue file chosen with an empty selection; once it is read it is the one the
// next start opens. Asks nothing: the save questions come first.
void OpenCatalogueFile(AppState& state, const std::string& name);

// The catalogue's "New": after the save questions, empties catalogue and selection.
void NewCatalogue(AppState& state);

} // namespace kavro
