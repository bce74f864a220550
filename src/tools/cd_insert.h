#pragma once

namespace kavro {

class AppState;
class ToolsDialogs;

// The selection as a jewel case's insert, with the covers of its albums that are found without
// asking for a CD. Each asks for the title first, offering the selection file's name; an
// empty selection is only told.

// Writes the insert as a PDF file whose name the user chooses.
void SaveInsertPdf(AppState& state);
// Prints it on a printer chosen in the print dialog.
void PrintInsert(AppState& state, ToolsDialogs& dialogs);

} // namespace kavro
