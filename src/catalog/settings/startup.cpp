/*
 * Turns the files of a command line and the stored configuration into the names of the catalogue
 * and selection to open. FilesToOpen sorts the names by extension and resolves them against a
 * current folder. ReadStartSettings takes such a result, reads the configuration and lets a named
 * catalogue override the stored one; NewCatalogueName is used when neither gives a name. The files
 * themselves are not loaded here.
 */
#include "catalog/settings/startup.h"

#include "catalog/core/app_state.h"
#include "catalog/core/configuration_places.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "catalog/settings/configuration_file.h"
#include "platform/files.h"
#include "platform/native_path.h"

#include <filesystem>

namespace kavro {
namespace {

bool IsSelectionFile(const std::string& name) {
    constexpr std::string_view extension = ".M3C";
    // The size test keeps the subtraction from wrapping around, and it makes a name that is just
    // ".m3c" count as a catalogue.
    return name.size() > extension.size() &&
           UpperText(name.substr(name.size() - extension.size())) == extension;
}

// An absolute name replaces the folder: from "/home/u", "../cd.lst" gives "/home/cd.lst", while
// "/data/cd.lst" stays as it is.
std::string FromFolder(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).lexically_normal().string();
}

} // namespace

std::string CompletedCatalogueName(const ConfigurationPlaces& places, const std::string& name) {
    return NameOfPath(name) == name ? places.find(name) : name;
}

StartFiles FilesToOpen(const ConfigurationPlaces& places, const std::vector<std::string>& files,
                       const std::string& currentFolder) {
    StartFiles start;
    std::string catalogue; // as given
    for (const std::string& name : files) {
        if (name.empty())
            continue;
        if (!IsSelectionFile(name)) {
            if (catalogue.empty())
                catalogue = name;
        } else if (start.selection.empty()) {
            start.selection = FromFolder(currentFolder, name);
        }
    }
    if (catalogue.empty())
        return start;
    start.catalogue = FromFolder(currentFolder, catalogue);
    start.catalogueFound = FilePresent(start.catalogue);
    // The name as given is completed, not start.catalogue, whose folder part would rule out the
    // lookup. If the completed file is missing too, start.catalogue keeps the path from the
    // current folder and catalogueFound stays false.
    if (const std::string completed = CompletedCatalogueName(places, catalogue);
        !start.catalogueFound && completed != catalogue && FilePresent(completed)) {
        start.catalogue = completed;
        start.catalogueFound = true;
    }
    return start;
}

std::vector<std::string> NamedFiles(const StartFiles& files) {
    std::vector<std::string> named;
    // A catalogue that was not found is listed as well, since only empty names are left out.
    for (const std::string* file : {&files.catalogue, &files.selection})
        if (!file->empty())
            named.push_back(*file);
    return named;
}

void TellMissingCatalogue(UserDialogs& dialogs, const StartFiles& files) {
    if (!files.catalogue.empty() && !files.catalogueFound)
        Tell(dialogs,
             "The catalogue " + files.catalogue +
                 " was not found; a new catalogue will be saved there when you save it (F4).",
             MessageKind::Information);
}

bool ReadStartSettings(AppState& state, const StartFiles& files) {
    state.clearSelectionChanged();
    const bool firstStart = !FilePresent(state.configuration.fileToRead());
    // ReadConfiguration stands first in the condition so that it runs on a first start as well;
    // firstStart only silences the message.
    if (!ReadConfiguration(state.configuration, state.settings, state.CatalogueFileName) &&
        !firstStart)
        Tell(state.dialogs, "KAVRO.INI Nisam nasao!", MessageKind::Error);
    if (!files.catalogue.empty()) {
        state.CatalogueFileName = files.catalogue;
        TellMissingCatalogue(state.dialogs, files);
    } else {
        // An empty name would name the settings folder, which can be neither read nor written.
        // List= is a stored path: backslashes and another letter case still find the file.
        state.CatalogueFileName =
            state.CatalogueFileName.empty()
                ? NewCatalogueName
                : NativePath(CompletedCatalogueName(state.configuration, state.CatalogueFileName));
    }
    return firstStart;
}

} // namespace kavro
