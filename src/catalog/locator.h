#pragma once

#include <string>
#include <string_view>

namespace kavro {

struct Settings;
class UserDialogs;

// Tries each source path in turn (the import's folder first while an import runs) joined
// with name; only a regular file is a track's file. On yes, name becomes the full name of the
// file found; otherwise it is unchanged.
bool FindOnSourcePaths(const Settings& settings, std::string& name);

// FindOnSourcePaths, asking for the track's CD (Retry or Cancel) for as long as the file is
// missing. No only when the user gives up.
bool LocateTrack(const Settings& settings, UserDialogs& dialogs, std::string& name,
                 std::string_view cdid);

// The question that asks for a track's CD.
std::string TrackNotFoundText(std::string_view name, std::string_view cdid);

} // namespace kavro
