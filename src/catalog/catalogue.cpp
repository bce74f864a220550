/*
 * Loads a text catalogue into the application state, writes it back and shows its name in the
 * window title. Loading clears the old tracks, parses each line after the header into a new track,
 * then fills the main list and the key index with the same pointers and sets the totals. The
 * tracks are owned through the main list, and clearing the catalogue deletes them.
 */
#include "catalog/catalogue.h"

#include "catalog/app_state.h"
#include "catalog/lines.h"
#include "catalog/ordering.h"
#include "catalog/text.h"
#include "catalog/user_dialogs.h"
#include "platform/files.h"
#include "platform/program_path.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kavro {
namespace {

constexpr std::string_view LineEnd = "\r\n";

// Column header and rule, for people reading the file.
std::string HeaderLines() {
    std::string header = PadText("CD#", 12);
    header = PadText(header + "Time", 19);
    header = PadText(header + "Size", 29);
    header = PadText(header + "Artist - CD Name - Song", 114);
    header += "Full path Name on CD";
    // The dashes end where the padded headings do: 11+1 gives column 12, 5+2 more gives 19, 8+2
    // gives 29 and 83+2 gives 114.
    std::string rule = PadWith("", '-', 11) + " ";
    rule += PadWith("", '-', 5) + "  ";
    rule += PadWith("", '-', 8) + "  ";
    rule += PadWith("", '-', 83) + "  ";
    rule += std::string(95, '-');
    return header + std::string(LineEnd) + rule + std::string(LineEnd);
}

std::string TwoDigits(std::int64_t n) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(n));
    return buffer;
}

// Shows the lines that do not hold seven fields as they are read, but only the first few
// one by one: then how many more there were, so a damaged file cannot bury the user in boxes.
class BadLines {
public:
    explicit BadLines(UserDialogs& dialogs) : dialogs_(dialogs) {}

    void report(std::string_view line) {
        // With 13 bad lines, ten get a box each and finish() reports the other 3 in one.
        if (shown_ == MaxShown) {
            ++more_;
            return;
        }
        ++shown_;
        // The line as a reader of 255-character lines sees it, which also keeps the box small.
        tell(std::string(line.substr(0, MaxText)));
    }

    void finish() {
        if (more_ > 0)
            tell(std::to_string(more_) +
                 (more_ == 1 ? " more line does not" : " more lines do not") + " have " +
                 NumberText(CatalogueFields) + " fields.");
    }

private:
    static constexpr int MaxShown = 10;

    void tell(const std::string& text) {
        dialogs_.messageBox(text, MessageKind::Information, ButtonBit(DialogButton::OK));
    }

    UserDialogs& dialogs_;
    int shown_ = 0;
    std::int64_t more_ = 0;
};

} // namespace

std::string AllTotalText(int count, std::int64_t sizeHundreds, std::int64_t seconds) {
    // The size arrives in units of 100 bytes, so 20972 units are 2,097,200 bytes, which round to 2
    // megabytes.
    const double megabytes = static_cast<double>(sizeHundreds) * (1.0 / 1024) * (1.0 / 1024) * 100;
    char figure[32];
    std::snprintf(figure, sizeof figure, "%6lld",
                  static_cast<long long>(std::floor(megabytes + 0.5)));
    return NumberText(count) + "1       " + figure + "99, " + TwoDigits(seconds / 3600) + ":" +
           TwoDigits(seconds % 3600 / 60) + ":" + TwoDigits(seconds % 60) + " 43:329";
}

void LoadCatalogue(AppState& state) {
    ShowCatalogueName(state);
    std::string contents;
    if (state.CatalogueFileName.empty() || !ReadWholeFile(state.CatalogueFileName, contents))
        return;
    LoadCatalogueText(state, contents);
}

void LoadCatalogueText(AppState& state, std::string_view contents) {
    ClearCatalogue(state);
    state.CatalogueChanged = false;
    std::int64_t sizeHundreds = 0; // 64 bits: catalogues beyond 214 GB stay right
    std::int64_t seconds = 0;
    BadLines badLines(state.dialogs);
    std::vector<TSong*> songs;
    try {
        LineReader lines(contents);
        std::string_view line, ending;
        for (int header = 0; header < 2; ++header)
            lines.next(line, ending);
        while (lines.next(line, ending)) {
            auto* song = new TSong;
            // Listed before it is parsed, so the handler below can delete it if parsing or a
            // message box throws.
            songs.push_back(song);
            // A line with the wrong number of fields is reported, but its track stays in the
            // catalogue and counts in the totals.
            if (ParseCatalogueLine(*song, line) != CatalogueFields)
                badLines.report(line);
            // Divided track by track, so each drops its remainder: 1,234,567 bytes count as 12345
            // hundreds.
            sizeHundreds += song->Size / 100;
            seconds += song->Seconds;
        }
        badLines.finish();
    } catch (...) {
        for (TSong* song : songs)
            delete song;
        throw;
    }

    // From here the main list holds the tracks for ClearCatalogue to delete; the index only refers
    // to them.
    state.all.assign(songs);
    state.keyIndex.assign(songs);
    SortByArtistForced(state);
    state.setAllTotal(AllTotalText(state.all.count(), sizeHundreds, seconds));
}

std::string CatalogueFileText(AppState& state) {
    std::vector<TSong*> ordered = SortedTracks(state.all.songs(), SortKeyKind::ArtistFileOrder);
    std::string text = HeaderLines();
    // 180 bytes a line is an estimate that saves reallocations; longer lines still fit, as the
    // string grows.
    text.reserve(text.size() + ordered.size() * 180);
    for (const TSong* song : ordered) {
        AppendCatalogueLine(*song, text);
        text += LineEnd;
    }
    return text;
}

bool WriteCatalogue(AppState& state, std::string_view name) {
    std::string error;
    // On failure CatalogueChanged keeps its value, so unsaved changes are still known as such.
    if (!ReplaceFile(name, CatalogueFileText(state), error)) {
        state.dialogs.messageBox("Could not write the catalogue " + std::string(name) + ": " +
                                     error,
                                 MessageKind::Error, ButtonBit(DialogButton::OK));
        return false;
    }
    state.CatalogueChanged = false;
    return true;
}

void ClearCatalogue(AppState& state) {
    // The pointers are copied first because clearing the list loses them, and both containers are
    // emptied before the deletes so that neither refers to a freed track.
    std::vector<TSong*> songs = state.all.songs();
    state.keyIndex.clear();
    state.all.clear();
    for (TSong* song : songs)
        delete song;
}

void ShowCatalogueName(AppState& state) {
    std::string title = state.title();
    // Cutting at the first minus removes the name an earlier call added: "Discs - A.TXT" becomes
    // "Discs - B.TXT" instead of growing with each load.
    const std::size_t minus = title.find('-');
    if (minus != std::string::npos)
        title = TrimText(std::string_view(title).substr(0, minus));
    const std::string& name = state.CatalogueFileName;
    // Folders are compared in upper case, so a difference in case alone still counts as the
    // program's own folder and shows the bare file name.
    const bool besideProgram =
        UpperText(FolderOfPath(name)) == UpperText(FolderOfPath(ProgramFilePath()));
    state.setTitle(title + " - " + UpperText(besideProgram ? NameOfPath(name) : name));
}

} // namespace kavro
