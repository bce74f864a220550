/*
 * Lets the user edit a copy of the settings and writes the result to the configuration file on OK.
 * SetupEditor loads the source paths into rows and holds the other texts as public strings; its
 * handlers change these and call show, so that an attached view redraws from the editor. Nothing
 * reaches the shared settings until RunSetup calls takeOver, which brings rows and texts into
 * their stored form, and then WriteConfiguration. Rows count from 0 and SourcePaths from 1, so
 * entry 1 is loaded as row 0.
 */
#include "catalog/settings/setup.h"

#include "catalog/core/app_state.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "catalog/settings/configuration_file.h"
#include "catalog/settings/setup_dialogs.h"

namespace kavro {
namespace {

// A program chosen in the file dialog stays one word of the command line.
std::string CommandWord(const std::string& program) {
    return program.find_first_of(" \t") == std::string::npos ? program : '"' + program + '"';
}

} // namespace

SetupEditor::SetupEditor(const Settings& settings, UserDialogs& dialogs, SetupDialogs& setupDialogs)
    : player(settings.Player), copyToHDPath(settings.CopyPath), playFromHDPath(settings.PlayPath),
      dialogs_(dialogs), setupDialogs_(setupDialogs) {
    for (int n = 1; n <= settings.SourcePathCount; ++n)
        rows_.push_back(settings.SourcePaths[std::size_t(n)]);
}

// An index outside the rows becomes -1, which changePath and deletePath take as nothing to do.
void SetupEditor::setCurrentRow(int row) {
    currentRow_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
}

void SetupEditor::show() {
    if (view_)
        view_->showSetup();
}

void SetupEditor::focusPathList() {
    if (view_)
        view_->focusPathList();
}

bool SetupEditor::listed(const std::string& folder, int except) {
    // Both sides are compared in their stored form, so "/mnt/cd" and "/mnt/cd/" are the same
    // folder, while "/mnt/CD" is another.
    const std::string wanted = FolderSetting(TrimText(folder));
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        if (row != except && FolderSetting(TrimText(rows_[std::size_t(row)])) == wanted) {
            dialogs_.messageBox(folder + " is already in the Path List.", MessageKind::Information,
                                ButtonBit(DialogButton::OK));
            return true;
        }
    }
    return false;
}

void SetupEditor::addPath() {
    if (rows_.size() >= std::size_t(Settings::MaxSourcePaths)) {
        Tell(dialogs_, "The list holds at most 20 source paths. Delete one before adding another.",
             MessageKind::Information);
        return;
    }
    const std::optional<std::string> folder = setupDialogs_.pickFolder("");
    // A cancelled dialog and a folder already listed both leave the rows as they were; -1 excepts
    // no row from the comparison.
    if (!folder || listed(*folder, -1))
        return;
    rows_.push_back(*folder);
    currentRow_ = static_cast<int>(rows_.size()) - 1;
    show();
    focusPathList();
}

void SetupEditor::changePath() {
    if (currentRow_ < 0)
        return;
    const std::optional<std::string> folder =
        setupDialogs_.pickFolder(rows_[std::size_t(currentRow_)]);
    // The current row is excepted, so picking its own folder again is not reported as a duplicate.
    if (!folder || listed(*folder, currentRow_))
        return;
    rows_[std::size_t(currentRow_)] = *folder;
    show();
    focusPathList();
}

void SetupEditor::deletePath() {
    if (currentRow_ < 0)
        return;
    // The erase comes before setCurrentRow, which checks against the shortened list: removing row
    // 2 makes row 1 current, and removing the last remaining row passes 0, which becomes -1.
    const int former = currentRow_;
    if (Confirmed(dialogs_, "Remove " + rows_[std::size_t(former)] + " from the Path List ?"))
        rows_.erase(rows_.begin() + former);
    // Whatever the answer, the row above becomes current.
    setCurrentRow(former > 0 ? former - 1 : 0);
    show();
    focusPathList();
}

void SetupEditor::choosePlayer() {
    FileDialogRequest request;
    request.title = "Select External Player";
    request.filter = "MP3 Players (*)";
    request.programsOnly = true;
    request.initialName = player;
    const std::optional<std::string> program = dialogs_.openFileName(request);
    if (!program)
        return;
    player = CommandWord(*program);
    show();
}

void SetupEditor::takeOver(Settings& settings) const {
    // Blank rows are skipped; entries above the new count keep what they held, so entry 1
    // stays the play lists' prefix when no row is left.
    settings.SourcePathCount = 0;
    for (const std::string& row : rows_) {
        // Entries are written at the count plus 1, so stopping here keeps the index within
        // MaxSourcePaths.
        if (settings.SourcePathCount >= Settings::MaxSourcePaths)
            break;
        std::string path = FolderSetting(TrimView(OneLine(row)));
        const bool blank = path.empty();
        settings.SourcePaths[std::size_t(settings.SourcePathCount + 1)] = std::move(path);
        if (!blank)
            ++settings.SourcePathCount;
    }
    // A pasted line break would add a line to KAVRO.INI.
    settings.Player = OneLine(player);
    settings.CopyPath = FolderSetting(OneLine(copyToHDPath));
    settings.PlayPath = FolderSetting(OneLine(playFromHDPath));
}

void RunSetup(AppState& state, SetupDialogs& setupDialogs) {
    SetupEditor setup(state.settings, state.dialogs, setupDialogs);
    if (!setupDialogs.showSetup(setup))
        return;
    // A cancelled dialog has returned above with the settings untouched. From here on they hold
    // the new values, even when the file cannot be written.
    setup.takeOver(state.settings);
    std::string fileName;
    if (!WriteConfiguration(state.configuration, state.settings, fileName))
        state.dialogs.errorBox("Unable to write to " + fileName);
}

} // namespace kavro
