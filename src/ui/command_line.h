#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kavro {

// What the command line asks for, read before the toolkit starts, so that the options work
// without a display.
struct CommandLine {
    std::optional<int> exitCode;    // answered on the terminal: the program ends with this code
    std::vector<std::string> files; // the catalogue and selection to open, as given
};

// Options by Qt's parser: -h/--help and -v/--version answer on out; an unknown option is told on
// err with a pointer to --help, exit code 2. "--" ends the options, so every later argument is a
// file, and a file named like an option is also opened by its path (./-x). Each file keeps its
// bytes, also where they are not text of the locale.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err);

// Where neither a display (DISPLAY, WAYLAND_DISPLAY) nor a toolkit platform (QT_QPA_PLATFORM) is
// named, as over ssh, says so on err in one line and answers the exit code, rather than letting
// the toolkit abort; nothing when the window can open.
std::optional<int> RefuseWithoutDisplay(std::ostream& err);

} // namespace kavro
