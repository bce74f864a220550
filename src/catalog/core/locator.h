#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace kavro {

struct Settings;
class TSong;
class UserDialogs;

// The CD IDs the user has given up on during one run over many tracks (an import, a walk): the
// run asks for each of those CDs once, and takes their other tracks only where they are found
// without asking.
using GivenUpCDs = std::set<std::string, std::less<>>;

// Tries each source path in turn (the import's folder first while an import runs) joined with
// name, up to the longest path the system takes. A track whose size is known (not 0) is found
// only in a file of that size: a file of another size at that path is another CD's. On yes,
// name becomes the native path of the file found; otherwise it is unchanged.
bool FindOnSourcePaths(const Settings& settings, std::string& name, std::int64_t size = 0);

// The native path FindOnSourcePaths tries first for name (in the import's folder while an import
// runs), if it tries one at all.
std::optional<std::string> FirstCandidate(const Settings& settings, std::string_view name);

// FindOnSourcePaths, asking for the track's CD (Retry or Cancel) for as long as the file is
// missing; the question closes by itself once the file is there. No only when the user gives up,
// or, with givenUp, when the user gave up on that CD before in the run; Cancel adds the CD to it.
bool LocateTrack(const Settings& settings, UserDialogs& dialogs, std::string& name,
                 std::string_view cdid, std::int64_t size = 0, GivenUpCDs* givenUp = nullptr);

// LocateTrack for a track's file: its path below the source root, its CD and its size. path
// becomes the full name of the file found.
bool LocateTrack(const Settings& settings, UserDialogs& dialogs, const TSong& song,
                 std::string& path, GivenUpCDs* givenUp = nullptr);

// The question that asks for a track's CD.
std::string TrackNotFoundText(std::string_view name, std::string_view cdid);

} // namespace kavro
