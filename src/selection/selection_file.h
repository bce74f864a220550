#pragma once

#include <string>
#include <string_view>

namespace kavro {

class AppState;
struct FileDialogRequest;

// A selection file names each selected track by its TrackKey, one line per row, every line
// ending in CR LF.
std::string SelectionFileText(const AppState& state);

// Writes the selection through a temporary file, so a failed write leaves an existing file
// as it was. Only a written file counts as saved: the changed mark is cleared on success.
bool WriteSelectionFile(AppState& state, std::string_view name);

// Replaces the selection by the catalogue tracks that the file names; keys are compared
// without regard to case, lines naming no track are skipped. The selection is empty when
// the file cannot be read.
bool ReadSelectionFile(AppState& state, std::string_view name);

// The same for a selection file's contents.
void ReadSelectionText(AppState& state, std::string_view contents);

// The file dialogs of the selection file; askOverwrite set for saving.
FileDialogRequest SelectionFileRequest(bool forSaving);

// The selection's "Save": asks for a name and writes the file. Answers whether it was saved.
bool SaveSelection(AppState& state);

// Before the selection is replaced: offers to save it when it is unsaved. Answers whether it
// may be replaced (not when the user says Yes and the save does not happen).
bool MayReplaceSelection(AppState& state);

// The selection's "Open": offers to save an unsaved selection first, then asks for a file
// and reads it.
void OpenSelection(AppState& state);
// Reads the selection file chosen, telling the user when it cannot be read.
void OpenSelectionFile(AppState& state, const std::string& name);

} // namespace kavro
