/*
 * Saves the selection as a text of track keys and builds it again from such a text. SaveSelection
 * and OpenSelection ask for the name and report failures, while WriteSelectionFile and
 * ReadSelectionFile do the work and keep SelectionFileName and the changed mark in step with the
 * file. OpenSelection goes on to its file dialog only when MayReplaceSelection answers true.
 */
#include "selection/selection_file.h"

#include "catalog/core/app_state.h"
#include "catalog/core/lines.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "platform/files.h"
#include "selection/selection_list.h"

#include <unordered_set>

namespace kavro {
namespace {

constexpr std::string_view LineEnd = "\r\n";

// The dialog answered with a name; cancelling or an empty name stops the command.
std::optional<std::string> ChosenName(std::optional<std::string> name) {
    if (name && name->empty())
        return std::nullopt;
    return name;
}

} // namespace

std::string SelectionFileText(const AppState& state) {
    std::string text;
    for (const TSong* song : state.sel.songs()) {
        text += TrackKey(*song);
        text += LineEnd;
    }
    return text;
}

bool WriteSelectionFile(AppState& state, std::string_view name) {
    std::string error;
    if (!ReplaceFile(name, SelectionFileText(state), error))
        return false;
    state.clearSelectionChanged();
    state.SelectionFileName = name;
    return true;
}

// The name must not be a view of state.SelectionFileName, since ClearSelection empties that before
// the file is read. After a failed read the selection has no file name.
bool ReadSelectionFile(AppState& state, std::string_view name) {
    ClearSelection(state);
    std::string contents;
    if (!ReadWholeFile(name, contents))
        return false;
    ReadSelectionText(state, contents);
    // This has to follow ReadSelectionText, whose own ClearSelection would empty the name again.
    state.SelectionFileName = name;
    return true;
}

void ReadSelectionText(AppState& state, std::string_view contents) {
    ClearSelection(state);
    std::vector<TSong*> rows;
    std::unordered_set<const TSong*> taken;
    LineReader lines(contents);
    std::string_view line, ending;
    while (lines.next(line, ending)) {
        // Only the first MaxText characters of a line are looked up.
        TSong* song = state.catalogue.keys().find(line.substr(0, MaxText));
        // A track is in the selection once; named again, it keeps its first place.
        if (song && taken.insert(song).second) {
            rows.push_back(song);
            // The number is taken after the push, so it starts at 1 and skipped lines leave no
            // gap: the lines A, unknown, B, A give A number 1 and B number 2.
            song->Number = static_cast<int>(rows.size());
        }
    }
    state.sel.assign(std::move(rows));
    state.clearSelectionChanged();
    ShowSelectionTotals(state);
}

FileDialogRequest SelectionFileRequest(bool forSaving) {
    FileDialogRequest request;
    request.title = "Select CD List FileName";
    request.filter = "MP3 CD List (*.m3c)";
    request.defaultExtension = "m3c";
    request.askOverwrite = forSaving;
    return request;
}

// Cancelling answers false without a message, a failed write answers false after one;
// MayReplaceSelection treats both as not saved.
bool SaveSelection(AppState& state) {
    const std::optional<std::string> name =
        ChosenName(state.dialogs.saveFileName(SelectionFileRequest(true)));
    if (!name)
        return false;
    if (WriteSelectionFile(state, *name))
        return true;
    Tell(state.dialogs, "Error saving list to " + *name + " !", MessageKind::Information);
    return false;
}

// The tests run from left to right, so an unchanged or empty selection brings up no question.
bool MayReplaceSelection(AppState& state) {
    // Yes means: save it first; the old selection is only given up once it is saved. An empty
    // selection has nothing to save.
    return !state.selectionChanged() || state.sel.count() == 0 ||
           (Confirmed(state.dialogs, "Izborot ne e snimen.Da go snimam") && SaveSelection(state));
}

// The old selection is still whole while the file dialog is open, and cancelling there keeps it;
// it is cleared only once ReadSelectionFile runs.
void OpenSelection(AppState& state) {
    if (!MayReplaceSelection(state))
        return;
    const std::optional<std::string> name =
        ChosenName(state.dialogs.openFileName(SelectionFileRequest(false)));
    if (name)
        OpenSelectionFile(state, *name);
}

void OpenSelectionFile(AppState& state, const std::string& name) {
    if (!ReadSelectionFile(state, name))
        Tell(state.dialogs, "Error loading list from " + name + " !", MessageKind::Information);
}

} // namespace kavro
