#include "output/shell_batch.h"

#include "catalog/core/text.h"

#include <algorithm>
#include <cstdio>

namespace kavro {
namespace {

// A number as kavro-conv reads it, which holds nothing the shell would take for more.
std::string Lufs(double lufs) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", lufs);
    return text;
}

} // namespace

std::string ShellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string SongFileName(int n) {
    return "song" + ZeroNumber(n, 2) + ".wav";
}

std::string ShellBatchText(const ShellBatch& batch) {
    const std::string count = std::to_string(batch.names.size());
    std::string text = "#!/bin/sh\n"
                       "# Converts the MP3 files of this folder into the WAV files of an audio CD, "
                       "as many at\n"
                       "# a time as the machine has cores.\n"
                       "set -e\n"
                       "cd -- \"$(dirname -- \"$0\")\"\n";
    if (!batch.converterFolder.empty())
        text += "PATH=\"$PATH\":" + ShellQuoted(batch.converterFolder) + "\n";
    if (!batch.names.empty()) {
        // The names reach each conversion as arguments, never as commands; status 255 makes
        // xargs start no more of them.
        const std::string option = batch.loudness ? " --loudness=" + Lufs(*batch.loudness) : "";
        text += "cores=$(nproc 2>/dev/null) || cores=1\n"
                "if ! printf '%s\\0' \\\n";
        for (std::size_t row = 0; row < batch.names.size(); ++row)
            text += "    " + std::to_string(row + 1) + " " + ShellQuoted(batch.names[row]) + " " +
                    SongFileName(static_cast<int>(row + 1)) + " \\\n";
        text += "    | xargs -0 -n 3 -P \"$cores\" sh -c 'echo \"$3 ($1 of " + count +
                ")\"; kavro-conv" + option +
                " -- \"$2\" \"$3\" || exit 255' sh\n"
                "then\n"
                "    echo 'A file could not be converted: the CD is not ready.' >&2\n"
                "    exit 1\n"
                "fi\n";
    }
    std::string songs;
    for (std::size_t row = 0; row < std::min(batch.discTracks, batch.names.size()); ++row)
        songs += " " + SongFileName(static_cast<int>(row + 1));
    // The folder is the shell's to print: $PWD is expanded, never read as commands.
    text += "printf '%s\\n' \"Done. To burn the CD with its titles, in $PWD: \"" +
            ShellQuoted("cdrdao write " + ShellQuoted(batch.tocName) +
                        " (or, without them: wodim -dao -audio" + songs + ")") +
            "\n";
    return text;
}

} // namespace kavro
