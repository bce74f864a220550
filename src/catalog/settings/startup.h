#pragma once

#include <string>
#include <vector>

namespace kavro {

class AppState;
class UserDialogs;
struct ConfigurationPlaces;

// A bare catalogue name (no folder part, at most 64 characters) is looked up where the
// configuration file is; any other name is left as it is.
std::string CompletedCatalogueName(const ConfigurationPlaces& places, const std::string& name);

// What a command line names: the first catalogue and the first selection (.m3c) among its
// files, each empty when none is given.
struct StartFiles {
    std::string catalogue;
    bool catalogueFound = false; // false: a named catalogue that is nowhere, to be saved there
    std::string selection;
};

// The files as every Linux program takes them: paths from currentFolder. Only when no file is
// there is a bare catalogue name looked up where the settings are. Used at start-up and for the
// files a later start hands to the running window.
StartFiles FilesToOpen(const ConfigurationPlaces& places, const std::vector<std::string>& files,
                       const std::string& currentFolder);

// The files named, in the order they open: the catalogue, then the selection.
std::vector<std::string> NamedFiles(const StartFiles& files);

// Tells the user when the catalogue named is nowhere and where it will be saved.
void TellMissingCatalogue(UserDialogs& dialogs, const StartFiles& files);

// Reads the configuration, tells the user when it names no source path, and takes the
// catalogue file from the files given or from the configuration; with neither, the catalogue
// starts without a file, so that its first save asks for one. Answers whether this is the
// program's first start: no configuration file anywhere, so nothing was said and the setup is
// to be offered.
bool ReadStartSettings(AppState& state, const StartFiles& files);

} // namespace kavro
