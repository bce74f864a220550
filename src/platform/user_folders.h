#pragma once

#include <string>
#include <string_view>

namespace kavro {

// All names here are native paths.

// The user's own folder for this program's settings, with a trailing slash:
// $XDG_CONFIG_HOME/kavro/, or ~/.config/kavro/ when that is unset or not absolute.
std::string UserConfigurationFolder();
// The user's folder for what the program keeps between runs that is no setting (the window's
// place): $XDG_STATE_HOME/kavro/, or ~/.local/state/kavro/.
std::string UserStateFolder();

// True when this user may replace the file (or create it, when it does not exist yet): the
// file, if present, is writable and so is the folder it lies in.
bool CanReplaceFile(std::string_view name);

// Creates a folder and any missing folders above it, each readable by its owner only, as
// settings folders are. False with the reason when one cannot be made.
bool MakeFolders(std::string_view folder, std::string& error);

// The process's current folder; empty when it cannot be told.
std::string CurrentFolder();

} // namespace kavro
