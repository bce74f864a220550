#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kavro {

// Answers --help and --version on the terminal before the toolkit starts, so both work without
// a display. Any other first argument names the catalogue to open, as it always did; a file
// named like one of these options is opened by its path (./--help). Returns the exit code when
// the arguments were answered here, nothing when the program is to start.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments, std::ostream& out);

// Where neither a display (DISPLAY, WAYLAND_DISPLAY) nor a toolkit platform (QT_QPA_PLATFORM) is
// named, as over ssh, says so on err in one line and answers the exit code, rather than letting
// the toolkit abort; nothing when the window can open.
std::optional<int> RefuseWithoutDisplay(std::ostream& err);

} // namespace kavro
