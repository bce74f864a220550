/*
 * Finds a track's file by putting each source path in front of its name, and asks the user to
 * retry while none fits. The name changes only on success, so each retry starts from the same
 * text.
 */
#include "catalog/locator.h"

#include "catalog/settings.h"
#include "catalog/text.h"
#include "catalog/user_dialogs.h"
#include "platform/regular_file.h"

#include <algorithm>

namespace kavro {
namespace {

constexpr std::size_t MaxCdid = 20;

} // namespace

bool FindOnSourcePaths(const Settings& settings, std::string& name) {
    // Entry 0 is tried first when set; otherwise the search begins at entry 1. With entry 0 empty
    // and two source paths, entries 1 and 2 are tried.
    const int first = settings.SourcePaths[0].empty() ? 1 : 0;
    const int last = std::min(settings.SourcePathCount, Settings::MaxSourcePaths);
    for (int i = first; i <= last; ++i) {
        std::string candidate = settings.SourcePaths[static_cast<std::size_t>(i)] + name;
        // A name past the text limit is never looked up cut short: that could be another file.
        if (candidate.size() <= MaxText && RegularFilePresent(candidate)) {
            name = std::move(candidate);
            return true;
        }
    }
    return false;
}

std::string TrackNotFoundText(std::string_view name, std::string_view cdid) {
    std::string text(name);
    text += " (cd ";
    text += cdid.substr(0, MaxCdid);
    text += ") not found.";
    return CutText(text);
}

bool LocateTrack(const Settings& settings, UserDialogs& dialogs, std::string& name,
                 std::string_view cdid) {
    // Every answer but Cancel searches all the paths again, so a disc put in meanwhile is found.
    while (!FindOnSourcePaths(settings, name)) {
        const DialogResult answer =
            dialogs.messageDialog(TrackNotFoundText(name, cdid), DialogKind::Error,
                                  ButtonBit(DialogButton::Retry) | ButtonBit(DialogButton::Cancel),
                                  DialogButton::Retry, 0);
        if (answer == ResultCancel)
            return false;
    }
    return true;
}

} // namespace kavro
