/*
 * Builds the play list of the current selection as one string and writes it to a file, either one
 * the user picks or the fixed one handed to the external player. A single flag, passed down from
 * the commands to the text builder, decides whether lines point to the source paths or to the
 * list's own folder. Saving reports a failed write to the user, while playing goes on regardless.
 */
#include "output/play_list.h"

#include "catalog/core/app_state.h"
#include "catalog/core/locator.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "output/external_player.h"
#include "output/target_names.h"
#include "platform/files.h"
#include "platform/native_path.h"

namespace kavro {
namespace {

constexpr std::string_view LineEnd = "\r\n";

void SavePlayList(AppState& state, bool cdPaths) {
    FileDialogRequest request;
    request.title = "Select Play list FileName";
    request.filter = "MP3 Play list (*.m3u)";
    request.defaultExtension = "m3u";
    request.askOverwrite = true;
    const std::optional<std::string> name = state.dialogs.saveFileName(request);
    if (!name || name->empty())
        return;
    std::string error;
    if (!WritePlayList(state, *name, cdPaths, error))
        Tell(state.dialogs, "Error creating playlist " + *name + " !\n" + error,
             MessageKind::Information);
}

// Where the track's file lies on a source path, found without asking for its CD; a track found
// nowhere is named on source path 1.
std::string CdPath(const Settings& settings, const TSong& song) {
    std::string path = song.FileName.str();
    // The search gets the catalogue's file name in path and, on success, leaves the place it found
    // there; on failure path is replaced as a whole.
    if (!FindOnSourcePaths(settings, path, song.Size))
        path = NativePath(settings.SourcePaths[1] + song.FileName.str());
    return path;
}

} // namespace

std::string PlayListText(const std::vector<TSong*>& selection, const Settings& settings,
                         std::string_view fileName, bool cdPaths) {
    std::string text;
    const std::string folder = NativeFolderWithSlash(fileName);
    // The names copies have in the play list's folder, where the files there say so.
    TargetNames names(cdPaths ? std::vector<TSong*>{} : selection);
    // Must come before the loop reads rows(), whose entries run parallel to the selection. In CD
    // paths names holds no rows, and the loop never indexes them.
    names.placeAll(folder);
    for (std::size_t row = 0; row < selection.size(); ++row) {
        text += cdPaths ? CdPath(settings, *selection[row]) : folder + names.rows()[row];
        text += LineEnd;
    }
    return text;
}

bool WritePlayList(const AppState& state, std::string_view fileName, bool cdPaths,
                   std::string& error) {
    return ReplaceFile(fileName, PlayListText(state.sel.songs(), state.settings, fileName, cdPaths),
                       error);
}

// Rows before the first non-empty CD ID are passed over, but an empty ID after it counts as
// different: the IDs "", A, A give false, while A, "" gives true.
bool SpansMoreThanOneCD(const std::vector<TSong*>& selection) {
    const TSong* reference = nullptr;
    for (const TSong* song : selection) {
        if (!reference) {
            if (!song->CDID.empty())
                reference = song;
        } else if (song->CDID.view() != reference->CDID.view()) {
            return true;
        }
    }
    return false;
}

void CreateCDPathPlayList(AppState& state) {
    SavePlayList(state, true);
}

void CreateHDPathPlayList(AppState& state) {
    SavePlayList(state, false);
}

void PlayInExternalPlayer(AppState& state) {
    const std::vector<TSong*>& selection = state.sel.songs();
    if (selection.empty())
        return;
    // The question comes only when the CDs differ, and before the write, so declining leaves an
    // earlier playlist.m3u as it was.
    if (SpansMoreThanOneCD(selection) &&
        !Confirmed(state.dialogs, "More then one CD used ! Play from CD ?"))
        return;
    // Joined with nothing in between, so PlayPath has to end in a separator.
    const std::string path = state.settings.PlayPath + "playlist.m3u";
    std::string error;
    WritePlayList(state, path, true, error); // the player is started whatever became of it
    RunExternalPlayer(state.settings.Player, path);
}

} // namespace kavro
