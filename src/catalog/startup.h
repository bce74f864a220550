#pragma once

#include <string>
#include <vector>

namespace kavro {

class AppState;

// A bare catalogue name (no folder part, at most 64 characters) is taken from the program's
// folder; any other name is left as it is.
std::string CompletedCatalogueName(const std::string& name);

// Reads the configuration, tells the user when it names no source path, and takes the
// catalogue file from the first argument or from the configuration.
void ReadStartSettings(AppState& state, const std::vector<std::string>& arguments);

} // namespace kavro
