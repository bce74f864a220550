#pragma once

#include <string>

namespace kavro {

class AppState;

// A file handed to the running window from outside (a later start of the program, the file
// manager): a selection file (*.m3c) is read into the selection as the selection's "Open"
// does, any other file opened as the catalogue, as the catalogue's "Open" does; each asks
// about unsaved changes first.
void OpenGivenFile(AppState& state, const std::string& path);

} // namespace kavro
