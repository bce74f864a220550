/*
 * Composes the text of a sh script that converts a folder's files one by one into numbered WAV
 * files and ends by printing the burn command. Names from outside go through ShellQuoted, and
 * SongFileName gives the numbered names.
 */
#include "output/shell_batch.h"

#include "catalog/core/text.h"

namespace kavro {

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

std::string ShellBatchText(const std::vector<std::string>& names, std::string_view cueName,
                           std::string_view converterFolder) {
    const std::string count = std::to_string(names.size());
    std::string text =
        "#!/bin/sh\n"
        "# Converts the MP3 files of this folder into the WAV files of an audio CD.\n"
        "set -e\n"
        "cd -- \"$(dirname -- \"$0\")\"\n";
    // Appended after the existing PATH, so a kavro-conv found there is preferred to the one in
    // converterFolder.
    if (!converterFolder.empty())
        text += "PATH=\"$PATH\":" + ShellQuoted(converterFolder) + "\n";
    // Each name is added with a blank before it, so the list can directly follow "-audio" in the
    // closing message.
    std::string songs;
    for (std::size_t row = 0; row < names.size(); ++row) {
        const std::string song = SongFileName(static_cast<int>(row + 1));
        text += "echo '" + song + " (" + std::to_string(row + 1) + " of " + count + ")'\n";
        text += "kavro-conv -- " + ShellQuoted(names[row]) + " " + song + "\n";
        songs += " " + song;
    }
    // The folder is the shell's to print: $PWD is expanded, never read as commands.
    text += "printf '%s\\n' \"Done. To burn the CD, in $PWD: \"" +
            ShellQuoted("cdrdao write " + ShellQuoted(cueName) + " (or: wodim -dao -audio" + songs +
                        ")") +
            "\n";
    return text;
}

} // namespace kavro
