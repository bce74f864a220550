#pragma once

#include <string>
#include <string_view>

namespace kavro {

// Turns a stored path (a catalogue's FileName joined to a source path, backslashes allowed) into
// one for the file system. Paths from the system itself (file dialogs, the command line, folder
// listings) are native already and never pass through here. A
// path is taken in the form it exists in, tried first: its backslashes as slashes, else as
// written (a Linux name may hold a backslash). A path that exists in neither form has its
// backslashes made slashes and each component matched without regard to letter case, as on the
// platform the catalogues were made on. Components that match nothing stay as given.
std::string NativePath(std::string_view path);

} // namespace kavro
