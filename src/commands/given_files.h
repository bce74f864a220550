#pragma once

namespace kavro {

class AppState;
struct StartFiles;

// Files handed to the running window from outside (a later start of the program, the file
// manager), as a command line names them: the catalogue is opened as the catalogue's "Open"
// does, after its questions about unsaved changes (one that is nowhere is told of and starts
// empty under its name), then the selection is read as the selection's "Open" does, after its
// question.
void OpenGivenFiles(AppState& state, const StartFiles& files);

} // namespace kavro
