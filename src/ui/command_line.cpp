#include "ui/command_line.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdlib>

namespace kavro {
namespace {

constexpr const char* usage = R"(Usage: kavro [OPTION]... [CATALOGUE.lst] [SELECTION.m3c]

Kavro keeps a catalogue of the MP3 tracks on your CDs and folders, plays them and
builds compilations measured against an audio CD.

CATALOGUE is the catalogue file (.lst) to open, a path from the current folder; only
when no file is there is a bare name looked up beside the program, then in the user's
settings folder. A catalogue that is nowhere starts empty and is saved there (F4).
Without it, the catalogue named by List= in KAVRO.INI is opened. SELECTION is a
selection file (.m3c) opened after the catalogue. A file whose name begins with "-"
is given by its path (kavro ./-x.lst) or after "--".

  -h, --help     print this help and exit
  -v, --version  print the version and exit
  --             end of the options: every later argument is a file

Settings: KAVRO.INI beside the program; else, and when that one may not be written,
$XDG_CONFIG_HOME/kavro/KAVRO.INI (~/.config/kavro/KAVRO.INI). The window's size,
place and column widths: $XDG_STATE_HOME/kavro/window.ini (~/.local/state/kavro/).
The keys of the window: see kavro(1).
)";

// Flushed at once: a text that could not be written (a full disk, a closed pipe) is a failure,
// as for any command of the terminal.
int Answered(std::ostream& out) {
    out.flush();
    return out ? 0 : 1;
}

} // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOption(help);
    parser.addOption(version);
    QStringList texts{QStringLiteral("kavro")};
    for (const std::string& argument : arguments)
        texts << QString::fromLocal8Bit(argument);
    CommandLine line;
    if (!parser.parse(texts)) {
        err << "kavro: " << parser.errorText().toLocal8Bit().constData()
            << "\nTry 'kavro --help' for more information.\n";
        err.flush();
        line.exitCode = 2;
        return line;
    }
    if (parser.isSet(help)) {
        out << usage;
        line.exitCode = Answered(out);
    } else if (parser.isSet(version)) {
        out << "kavro " << KAVRO_VERSION << '\n';
        line.exitCode = Answered(out);
    }
    // The parser sees texts of the locale; each file is taken back as the bytes it was given as,
    // in the same order, so a name that is no such text still names its file.
    std::size_t next = 0;
    for (const QString& file : parser.positionalArguments()) {
        while (next < arguments.size() && QString::fromLocal8Bit(arguments[next]) != file)
            ++next;
        line.files.push_back(next < arguments.size() ? arguments[next++]
                                                     : file.toLocal8Bit().toStdString());
    }
    return line;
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
