/*
 * Handles what can be settled on the terminal before a window exists: the help and version texts,
 * and the refusal to start with no display. Both functions give an exit code when the program
 * should stop there and nothing when it should go on.
 */
#include "ui/command_line.h"

#include <cstdlib>

namespace kavro {
namespace {

constexpr const char* usage = R"(Usage: kavro [CATALOGUE]
       kavro --help | --version

Kavro keeps a catalogue of the MP3 tracks on your CDs and folders, plays them and
builds compilations measured against an audio CD.

CATALOGUE is the catalogue file (.lst) to open. A bare name is looked up beside the
program, then in the user's settings folder. Without it, the catalogue named by List=
in KAVRO.INI is opened. A catalogue whose name is one of the options below is given
by its path: kavro ./--help

  --help     print this help and exit
  --version  print the version and exit

Settings: KAVRO.INI beside the program; else, and when that one may not be written,
$XDG_CONFIG_HOME/kavro/KAVRO.INI (~/.config/kavro/KAVRO.INI). The window's size,
place and column widths: $XDG_CONFIG_HOME/kavro/window.ini. See kavro(1).
)";

} // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments, std::ostream& out) {
    if (arguments.empty())
        return std::nullopt;
    // Only the first argument is looked at, so --help after a catalogue name is not answered.
    if (arguments.front() == "--help")
        out << usage;
    else if (arguments.front() == "--version")
        out << "kavro " << KAVRO_VERSION << '\n';
    else
        return std::nullopt;
    // A text that could not be written (a full disk, a closed pipe) is a failure, as for any
    // command of the terminal.
    out.flush();
    // The stream is tested after the flush, since a buffered text may fail only when it is written
    // out.
    return out ? 0 : 1;
}

std::optional<int> RefuseWithoutDisplay(std::ostream& err) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty text counts as not set.
        if (value && *value)
            return std::nullopt;
    }
    err << "kavro: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
           "start it from a desktop session\n";
    return 1;
}

} // namespace kavro
