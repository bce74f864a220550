/*
 * Opens a path as the selection or as the catalogue, depending on its extension, once the matching
 * question about unsaved changes allows it.
 */
#include "commands/given_file.h"

#include "catalog/core/text.h"
#include "commands/catalogue_commands.h"
#include "selection/selection_file.h"

#include <string_view>

namespace kavro {

namespace {

constexpr std::string_view SelectionExtension = ".M3C";

bool IsSelectionFile(std::string_view path) {
    // Something must precede the extension: "a.m3c" is a selection, a bare ".m3c" is not.
    return path.size() > SelectionExtension.size() &&
           UpperText(path.substr(path.size() - SelectionExtension.size())) == SelectionExtension;
}

} // namespace

void OpenGivenFile(AppState& state, const std::string& path) {
    if (path.empty())
        return;
    if (IsSelectionFile(path)) {
        if (MayReplaceSelection(state))
            OpenSelectionFile(state, path);
    } else if (AskSaveChanges(state))
        OpenCatalogueFile(state, path);
}

} // namespace kavro
