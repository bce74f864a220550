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

int FirstEntry(const Settings& settings) {
    return settings.SourcePaths[0].empty() ? 1 : 0;
}

int LastEntry(const Settings& settings) {
    return std::min(settings.SourcePathCount, Settings::MaxSourcePaths);
}

// Source path entry joined with name, as the file system names it; none past the system's limit,
// as a name is never looked up cut short: that could be another file.
std::optional<std::string> Candidate(const Settings& settings, int entry, std::string_view name) {
    std::string candidate = settings.SourcePaths[static_cast<std::size_t>(entry)];
    candidate += name;
    if (candidate.size() > MaxPathLength())
        return std::nullopt;
    return NativePath(candidate);
}

} // namespace

bool FindOnSourcePaths(const Settings& settings, std::string& name, std::int64_t size) {
    for (int i = FirstEntry(settings); i <= LastEntry(settings); ++i) {
        std::optional<std::string> candidate = Candidate(settings, i, name);
        if (candidate && TrackFilePresent(*candidate, size)) {
            name = std::move(*candidate);
            return true;
        }
    }
    return false;
}

std::optional<std::string> FirstCandidate(const Settings& settings, std::string_view name) {
    if (FirstEntry(settings) > LastEntry(settings))
        return std::nullopt;
    return Candidate(settings, FirstEntry(settings), name);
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
