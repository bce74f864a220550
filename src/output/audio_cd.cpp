#include "output/audio_cd.h"

#include "catalog/core/settings.h"
#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "output/cue_sheet.h"
#include "output/disc_sectors.h"
#include "output/shell_batch.h"
#include "output/toc_file.h"
#include "platform/files.h"

#include <algorithm>

namespace kavro {
namespace {

// The batch's name (a native path) without its extension; a name that is all extension keeps it.
std::string Stem(const std::string& name) {
    const std::size_t bare = NativeFolderWithSlash(name).size();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot <= bare)
        return name;
    return name.substr(0, dot);
}

// The rows the disc holds: the first ones.
std::size_t DiscTracks(const std::vector<TSong*>& selection) {
    return std::min(selection.size(), MaxDiscTracks);
}

bool WarningAccepted(UserDialogs& dialogs, const std::string& warning) {
    return dialogs.messageBox(warning, MessageKind::Warning,
                              ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No)) ==
           ResultYes;
}

} // namespace

void WriteAudioCdFiles(const std::string& batchName, const std::vector<TSong*>& selection,
                       const std::vector<std::string>& names, const Settings& settings) {
    const std::string stem = Stem(batchName);
    const std::size_t discTracks = DiscTracks(selection);
    std::vector<CueTrack> tracks;
    tracks.reserve(discTracks);
    for (std::size_t row = 0; row < discTracks; ++row)
        tracks.push_back({selection[row]->Artist.str(), selection[row]->Track.str()});
    std::string error;
    ReplaceFile(stem + ".cue", CueSheetText(NativeNameOf(stem), tracks), error);
    ReplaceFile(stem + ".toc", TocFileText(NativeNameOf(stem), tracks), error);
    const ShellBatch batch{names, discTracks, NativeNameOf(stem) + ".toc", ProgramFolder(),
                           settings.Loudness};
    if (ReplaceFile(stem + ".sh", ShellBatchText(batch), error))
        MakeExecutable(stem + ".sh");
}

bool DiscAccepted(UserDialogs& dialogs, const std::vector<TSong*>& selection) {
    const std::string most = std::to_string(MaxDiscTracks);
    if (selection.size() > MaxDiscTracks &&
        !WarningAccepted(dialogs, "An audio CD holds at most " + most +
                                      " tracks, and the selection has " +
                                      std::to_string(selection.size()) +
                                      ". The cue sheet and the TOC file will describe only the "
                                      "first " +
                                      most + "; all are copied and converted. Go on?"))
        return false;
    std::vector<std::int32_t> seconds;
    const std::size_t discTracks = DiscTracks(selection);
    seconds.reserve(discTracks);
    for (std::size_t row = 0; row < discTracks; ++row)
        seconds.push_back(selection[row]->Seconds);
    const std::optional<std::string> warning = OverlongDiscWarning(DiscSectors(seconds));
    return !warning || WarningAccepted(dialogs, *warning);
}

} // namespace kavro
