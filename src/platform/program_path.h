#pragma once

#include <string>

namespace kavro {

// Full native path of the running executable.
std::string ProgramFilePath();

} // namespace kavro
