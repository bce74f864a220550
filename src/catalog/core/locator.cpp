#include "catalog/core/locator.h"

#include "catalog/core/settings.h"
#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "platform/files.h"
#include "platform/native_path.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace kavro {
namespace {

constexpr std::size_t MaxCdid = 20;

// Whether a track's file is there, and, when the track's size is known, has that size. Only a
// regular file is a track's file: opening a pipe to read it would wait for a writer. A track's
// size is held in 32 bits, so the largest one stands for every file at least that long.
bool TrackFilePresent(const std::string& candidate, std::int64_t size) {
    if (size <= 0)
        return FileSizeOf(candidate) >= 0;
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    return std::min(FileSizeOf(candidate), largest) == size;
}

// The folders a track's file is looked for in, in turn.
std::vector<std::string_view> SearchFolders(const Settings& settings) {
    std::vector<std::string_view> folders;
    if (!settings.importRoot.empty())
        folders.push_back(settings.importRoot);
    for (int n = 1; n <= std::min(settings.SourcePathCount, Settings::MaxSourcePaths); ++n)
        folders.push_back(settings.SourcePaths[static_cast<std::size_t>(n)]);
    return folders;
}

// A folder joined with name, as the file system names it; none past the system's limit, as a
// name is never looked up cut short: that could be another file.
std::optional<std::string> Candidate(std::string_view folder, std::string_view name) {
    std::string candidate(folder);
    candidate += name;
    if (candidate.size() > MaxPathLength())
        return std::nullopt;
    return NativePath(candidate);
}

} // namespace

bool FindOnSourcePaths(const Settings& settings, std::string& name, std::int64_t size) {
    for (std::string_view folder : SearchFolders(settings)) {
        std::optional<std::string> candidate = Candidate(folder, name);
        if (candidate && TrackFilePresent(*candidate, size)) {
            name = std::move(*candidate);
            return true;
        }
    }
    return false;
}

std::optional<std::string> FirstCandidate(const Settings& settings, std::string_view name) {
    const std::vector<std::string_view> folders = SearchFolders(settings);
    if (folders.empty())
        return std::nullopt;
    return Candidate(folders.front(), name);
}

std::string TrackNotFoundText(std::string_view name, std::string_view cdid) {
    std::string text(name);
    text += " (cd ";
    text += cdid.substr(0, MaxCdid);
    text += ") not found.";
    return CutText(text);
}

bool LocateTrack(const Settings& settings, UserDialogs& dialogs, std::string& name,
                 std::string_view cdid, std::int64_t size, GivenUpCDs* givenUp) {
    while (!FindOnSourcePaths(settings, name, size)) {
        if (givenUp && givenUp->contains(cdid))
            return false;
        const DialogResult answer =
            dialogs.askForFile(TrackNotFoundText(name, cdid), [&settings, &name, size] {
                std::string found = name;
                return FindOnSourcePaths(settings, found, size);
            });
        if (answer == ResultCancel) {
            if (givenUp)
                givenUp->emplace(cdid);
            return false;
        }
    }
    return true;
}

bool LocateTrack(const Settings& settings, UserDialogs& dialogs, const TSong& song,
                 std::string& path, GivenUpCDs* givenUp) {
    path = song.FileName.str();
    return LocateTrack(settings, dialogs, path, song.CDID.view(), song.Size, givenUp);
}

} // namespace kavro
