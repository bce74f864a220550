#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavro {

class AppState;
struct Settings;
class TSong;

// The play list of a selection, one line per row ending in CR LF. In CD paths a line is where
// the locator finds the track's file on the source paths without asking for its CD, or, for a
// track found nowhere, source path 1 joined with the track's path; in HD paths it is the play
// list's own folder (fileName is a native path) joined with the name the row's copy has there
// (TargetNames, placed by the catalogue's sizes). Lines are native paths, so that players on
// this system open them; no line is cut.
std::string PlayListText(const std::vector<TSong*>& selection, const Settings& settings,
                         std::string_view fileName, bool cdPaths);

// Writes the selection's play list into fileName; false with the reason in error when it could
// not be written.
bool WritePlayList(const AppState& state, std::string_view fileName, bool cdPaths,
                   std::string& error);

// Whether a later track's CD ID differs from the first non-empty one.
bool SpansMoreThanOneCD(const std::vector<TSong*>& selection);

// "Create PlayList (&CD Paths)" and "Create PlayList (&HD Paths)".
void CreateCDPathPlayList(AppState& state);
void CreateHDPathPlayList(AppState& state);

// "Play (External Player)": writes PlayPath + "playlist.m3u" in CD paths and starts the
// external player on it.
void PlayInExternalPlayer(AppState& state);

} // namespace kavro
