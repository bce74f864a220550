#include "commands/catalogue_commands.h"

#include "catalog/core/app_state.h"
#include "catalog/core/catalogue_file.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "catalog/settings/configuration_file.h"
#include "commands/catalogue_load.h"
#include "commands/catalogue_tracks.h"
#include "selection/selection_file.h"
#include "selection/selection_list.h"

namespace kavro {

FileDialogRequest CatalogueFileRequest() {
    FileDialogRequest request;
    request.title = "Select MP3 DataBase";
    request.filter = "MP3 DataBases (*.lst)";
    request.defaultExtension = "lst";
    return request;
}

namespace {

// Asks for the catalogue's file, which it is from then on; false when the user cancels.
bool AskCatalogueName(AppState& state, std::string proposed) {
    FileDialogRequest request = CatalogueFileRequest();
    request.initialName = std::move(proposed);
    const std::optional<std::string> name = state.dialogs.saveFileName(request);
    if (!name || name->empty())
        return false;
    state.CatalogueFileName = *name;
    ShowCatalogueName(state);
    return true;
}

// Makes the catalogue the one the next start opens, so a catalogue of the user's choice is
// never taken for lost.
void RememberCatalogue(AppState& state) {
    std::string fileName;
    if (!WriteCatalogueSetting(state.configuration, state.CatalogueFileName, fileName))
        Tell(state.dialogs,
             "The next start cannot open " + state.CatalogueFileName + " by itself: " + fileName +
                 " cannot be written.",
             MessageKind::Warning);
}

bool SaveUnderNewName(AppState& state, std::string proposed) {
    if (!AskCatalogueName(state, std::move(proposed)) ||
        !WriteCatalogue(state, state.CatalogueFileName))
        return false;
    RememberCatalogue(state);
    return true;
}

} // namespace

bool SaveCatalogue(AppState& state) {
    if (state.CatalogueFileName == NewCatalogueName)
        return SaveUnderNewName(state, "");
    if (WriteCatalogue(state, state.CatalogueFileName))
        return true;
    // The user has been told why; a file that cannot be written (one beside an installed
    // program, say) may still be saved elsewhere.
    return SaveUnderNewName(state, NativeNameOf(state.CatalogueFileName));
}

bool AskSaveChanges(AppState& state) {
    if (state.catalogueChanged()) {
        const DialogResult answer = state.dialogs.messageDialog(
            state.CatalogueFileName + "  e smeneta!   Snimate?   ", DialogKind::Confirmation,
            ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No) |
                ButtonBit(DialogButton::Cancel),
            DialogButton::Yes, 0);
        if (answer == ResultCancel || (answer == ResultYes && !SaveCatalogue(state)))
            return false;
    }
    if (state.selectionChanged() && state.sel.count() > 0) {
        const DialogResult answer =
            state.dialogs.messageBox("Snimate li izbor?    ", MessageKind::Confirm,
                                     ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No) |
                                         ButtonBit(DialogButton::Cancel));
        if (answer == ResultCancel || (answer == ResultYes && !SaveSelection(state)))
            return false;
    }
    return true;
}

void OpenCatalogue(AppState& state) {
    if (!AskSaveChanges(state))
        return;
    const std::optional<std::string> name = state.dialogs.openFileName(CatalogueFileRequest());
    if (name && !name->empty())
        OpenCatalogueFile(state, *name);
}

void OpenCatalogueFile(AppState& state, const std::string& name) {
    // The tracks leave the selection with their rows, so that a catalogue that cannot be
    // opened keeps no track that counts as selected without a row.
    ClearSelection(state);
    state.CatalogueFileName = name;
    if (LoadCatalogue(state))
        RememberCatalogue(state);
    if (state.all.count() > 0)
        state.all.setCurrentRow(0);
    NewSelection(state);
}

void NewCatalogue(AppState& state) {
    if (!AskSaveChanges(state))
        return;
    ClearSelection(state);
    ClearCatalogue(state);
    NewSelection(state);
    state.CatalogueFileName = NewCatalogueName;
    ShowCatalogueName(state);
}

} // namespace kavro
