#include "commands/given_files.h"

#include "catalog/core/app_state.h"
#include "catalog/settings/startup.h"
#include "commands/catalogue_commands.h"
#include "commands/catalogue_tracks.h"
#include "selection/selection_file.h"

namespace kavro {

void OpenGivenFiles(AppState& state, const StartFiles& files) {
    if (!files.catalogue.empty()) {
        if (!AskSaveChanges(state))
            return;
        if (!files.catalogueFound) {
            // A new catalogue under that name, as the message says; not the old tracks.
            TellMissingCatalogue(state.dialogs, files);
            ClearCatalogue(state);
        }
        OpenCatalogueFile(state, files.catalogue);
    }
    if (!files.selection.empty() && MayReplaceSelection(state))
        OpenSelectionFile(state, files.selection);
}

} // namespace kavro
