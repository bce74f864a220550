#pragma once

namespace kavro {

class AppState;
struct FileDialogRequest;

// The file dialogs of the catalogue file.
FileDialogRequest CatalogueFileRequest();

// Offers to save a changed catalogue and a changed selection. Answers false (stop) when the
// user cancels, or answers Yes and the save then does not happen, so nothing unsaved is lost.
bool AskSaveChanges(AppState& state);

// The catalogue's "Save": a catalogue without a file asks for a name first. Answers whether
// the catalogue was written.
bool SaveCatalogue(AppState& state);

// The catalogue's "Open": after the save questions, asks for a file and loads it with an
// empty selection.
void OpenCatalogue(AppState& state);

// The catalogue's "New": after the save questions, empties catalogue and selection.
void NewCatalogue(AppState& state);

} // namespace kavro
