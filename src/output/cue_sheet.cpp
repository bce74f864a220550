/*
 * Builds the cue sheet as text, with one FILE block per track, since each song has its own file.
 * Titles and performers go through AddText, which cleans them with CueText and leaves out the
 * whole line when nothing remains.
 */
#include "output/cue_sheet.h"

#include "catalog/core/text.h"
#include "output/shell_batch.h"

namespace kavro {
namespace {

constexpr std::size_t CueTextWidth = 80;

// True for the bytes 10xxxxxx, which follow the first byte of a UTF-8 character.
bool ContinuesCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void AddText(std::string& sheet, std::string_view indent, std::string_view command,
             std::string_view text) {
    const std::string safe = CueText(text);
    if (safe.empty())
        return;
    sheet.append(indent).append(command).append(" \"").append(safe).append("\"\n");
}

} // namespace

std::string CueText(std::string_view text) {
    std::string safe(TrimView(text));
    for (char& c : safe) {
        if (c == '"')
            c = '\'';
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    if (safe.size() > CueTextWidth) {
        // The width is counted in bytes. If a two-byte character fills bytes 79 and 80, safe[80]
        // continues it, so the cut moves back to 79 and drops it whole.
        std::size_t cut = CueTextWidth;
        while (cut > 0 && ContinuesCharacter(safe[cut]))
            --cut;
        safe.resize(cut);
    }
    // Trimmed again because replaced control characters or the cut can leave blanks at the ends.
    return std::string(TrimView(safe));
}

std::string CueSheetText(std::string_view title, const std::vector<CueTrack>& tracks) {
    std::string sheet;
    AddText(sheet, "", "TITLE", title);
    for (std::size_t row = 0; row < tracks.size(); ++row) {
        const int n = static_cast<int>(row + 1);
        sheet += "FILE \"" + SongFileName(n) + "\" WAVE\n";
        sheet += "  TRACK " + ZeroNumber(n, 2) + " AUDIO\n";
        AddText(sheet, "    ", "TITLE", tracks[row].title);
        AddText(sheet, "    ", "PERFORMER", tracks[row].performer);
        sheet += "    INDEX 01 00:00:00\n";
    }
    return sheet;
}

} // namespace kavro
