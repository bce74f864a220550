/*
 * Writes the cue sheet and the shell script that go with a conversion batch, and has the user
 * confirm a selection too long for a disc. Both files take the batch's name without its extension.
 */
#include "output/audio_cd.h"

#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "output/cue_sheet.h"
#include "output/disc_sectors.h"
#include "output/shell_batch.h"
#include "platform/files.h"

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

} // namespace

void WriteAudioCdFiles(const std::string& batchName, const std::vector<TSong*>& selection,
                       const std::vector<std::string>& names) {
    const std::string stem = Stem(batchName);
    std::vector<CueTrack> tracks;
    tracks.reserve(selection.size());
    for (const TSong* song : selection)
        tracks.push_back({song->Artist.str(), song->Track.str()});
    std::string error;
    // The script is written even if the cue sheet fails, and it refers to the sheet by bare name,
    // without the folder. Nothing reads error; it is there for the calls.
    ReplaceFile(stem + ".cue", CueSheetText(NativeNameOf(stem), tracks), error);
    if (ReplaceFile(stem + ".sh",
                    ShellBatchText(names, NativeNameOf(stem) + ".cue", ProgramFolder()), error))
        MakeExecutable(stem + ".sh");
}

bool DiscLengthAccepted(UserDialogs& dialogs, const std::vector<TSong*>& selection) {
    std::vector<std::int32_t> seconds;
    seconds.reserve(selection.size());
    for (const TSong* song : selection)
        seconds.push_back(song->Seconds);
    // Without a warning no question is asked. After one, any answer but Yes counts as a refusal.
    const std::optional<std::string> warning = OverlongDiscWarning(DiscSectors(seconds));
    return !warning || dialogs.messageBox(*warning, MessageKind::Warning,
                                          ButtonBit(DialogButton::Yes) |
                                              ButtonBit(DialogButton::No)) == ResultYes;
}

} // namespace kavro
