#pragma once

#include <string>
#include <vector>

namespace kavro {

class AppState;
struct ConfigurationPlaces;

// A bare catalogue name (no folder part, at most 64 characters) is looked up where the
// configuration file is; any other name is left as it is.
std::string CompletedCatalogueName(const ConfigurationPlaces& places, const std::string& name);

// The files a start's arguments name, as start-up takes them: the catalogue of the first
// argument, a bare name completed as above; none without arguments.
std::vector<std::string> StartFiles(const ConfigurationPlaces& places,
                                    const std::vector<std::string>& arguments);

// Reads the configuration, tells the user when it names no source path, and takes the
// catalogue file from the first argument or from the configuration; with neither, the
// catalogue starts without a file, so that its first save asks for one. Answers whether this
// is the program's first start: no configuration file anywhere, so nothing was said and the
// setup is to be offered.
bool ReadStartSettings(AppState& state, const std::vector<std::string>& arguments);

} // namespace kavro
