/*
 * Builds the catalogue's text and keeps the totals line and the window title up to date. One
 * routine sorts the tracks and hands their text over in blocks; saving and the in-memory text both
 * draw on it, so they hold the same lines. The changed mark is cleared only once the file has been
 * replaced.
 */
#include "catalog/core/catalogue_file.h"

#include "catalog/core/app_state.h"
#include "catalog/core/lines.h"
#include "catalog/core/ordering.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/program_path.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kavro {
namespace {

constexpr std::string_view LineEnd = "\r\n";

// Column header and rule, for people reading the file.
std::string HeaderLines() {
    // Each PadText call widens the whole line so far, so its number is the column where the next
    // title starts. The rule's widths must add up to the same columns: 11 + 1 = 12, then 5 + 2
    // more make 19, 8 + 2 make 29 and 83 + 2 make 114.
    std::string header = PadText("CD#", 12);
    header = PadText(header + "Time", 19);
    header = PadText(header + "Size", 29);
    header = PadText(header + "Artist - CD Name - Song", 114);
    header += "Full path Name on CD";
    std::string rule = PadWith("", '-', 11) + " ";
    rule += PadWith("", '-', 5) + "  ";
    rule += PadWith("", '-', 8) + "  ";
    rule += PadWith("", '-', 83) + "  ";
    rule += std::string(95, '-');
    return header + std::string(LineEnd) + rule + std::string(LineEnd);
}

// Pads but never cuts: 5 gives 05, while 125 hours stay 125.
std::string TwoDigits(std::int64_t n) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(n));
    return buffer;
}

// Hands the catalogue file's text to put in blocks of about BlockSize bytes, so that the text
// is never held whole; stops at the first block put refuses.
bool PutCatalogueFileText(AppState& state, const WriteBlock& put) {
    constexpr std::size_t BlockSize = 1 << 20;
    const std::vector<TSong*> ordered =
        SortedTracks(state.all.songs(), SortKeyKind::ArtistFileOrder);
    std::string block = HeaderLines();
    block.reserve(BlockSize + 512);
    for (const TSong* song : ordered) {
        AppendCatalogueLine(*song, block);
        block += LineEnd;
        if (block.size() >= BlockSize) {
            if (!put(block))
                return false;
            block.clear();
        }
    }
    // The rest after the last full block: the header alone for an empty catalogue, nothing when
    // the last line filled a block.
    return put(block);
}

} // namespace

std::string AllTotalText(int count, std::int64_t sizeHundreds, std::int64_t seconds) {
    // Hundreds of bytes to units of 1024 * 1024 bytes: 1048576 hundreds give 100.
    const double megabytes = static_cast<double>(sizeHundreds) * (1.0 / 1024) * (1.0 / 1024) * 100;
    char figure[32];
    std::snprintf(figure, sizeof figure, "%6lld",
                  static_cast<long long>(std::floor(megabytes + 0.5)));
    return NumberText(count) + "1       " + figure + "99, " + TwoDigits(seconds / 3600) + ":" +
           TwoDigits(seconds % 3600 / 60) + ":" + TwoDigits(seconds % 60) + " 43:329";
}

void ShowCatalogueTotals(AppState& state) {
    std::int64_t sizeHundreds = 0; // 64 bits: catalogues beyond 214 GB stay right
    std::int64_t seconds = 0;
    for (const TSong* song : state.all.songs()) {
        // Cut to whole hundreds track by track, so 250 bytes count as 2 and the sum can fall
        // slightly short.
        sizeHundreds += song->Size / 100;
        seconds += song->Seconds;
    }
    state.setAllTotal(AllTotalText(state.all.count(), sizeHundreds, seconds));
}

std::string CatalogueFileText(AppState& state) {
    std::string text;
    PutCatalogueFileText(state, [&text](std::string_view block) {
        text += block;
        return true;
    });
    return text;
}

bool WriteCatalogue(AppState& state, std::string_view name) {
    std::string error;
    const bool written = ReplaceFileBy(
        name, [&state](const WriteBlock& put) { return PutCatalogueFileText(state, put); }, error);
    ReleaseFreeMemory();
    if (!written) {
        Tell(state.dialogs, "Could not write the catalogue " + std::string(name) + ": " + error,
             MessageKind::Error);
        return false;
    }
    state.clearCatalogueChanged();
    return true;
}

void ShowCatalogueName(AppState& state) {
    std::string title = state.title();
    // Drops the name shown before, so that names do not pile up: SONDREL - A.TXT is cut to SONDREL
    // before the new name is added. The program's title must therefore hold no hyphen.
    const std::size_t minus = title.find('-');
    if (minus != std::string::npos)
        title = TrimText(std::string_view(title).substr(0, minus));
    const std::string& name = state.CatalogueFileName;
    const bool besideProgram =
        UpperText(FolderOfPath(name)) == UpperText(FolderOfPath(ProgramFilePath()));
    state.setTitle(title + " - " + UpperText(besideProgram ? NameOfPath(name) : name));
}

} // namespace kavro
