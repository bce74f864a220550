/*
 * Writes tracks as CSV rows that a spreadsheet can open without running their texts as formulas.
 * ExportCsv asks for the file name and WriteCsvFile gathers the header and rows into large blocks.
 * Catalogue texts pass through AppendShown, which cleans them before AppendCsvField quotes them;
 * numbers and column titles go straight to the quoting.
 */
#include "tools/csv_export.h"

#include "catalog/core/display_text.h"
#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "platform/files.h"

namespace kavro {
namespace {

constexpr std::string_view RowEnd = "\r\n";

// A spreadsheet takes a cell that begins with one of these for a formula.
bool StartsAFormula(std::string_view text) {
    return !text.empty() &&
           std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

// A catalogue text as the window shows it, made safe for a spreadsheet: a leading "'" keeps it
// from being taken for a formula, and control characters but the tab are blanks.
void AppendShown(std::string_view text, std::string& out) {
    // Trimming comes before the formula test, so that the test sees the character the cell will
    // begin with: " =1+2" is trimmed to "=1+2" and ends up as "'=1+2".
    const QByteArray shown = DisplayText(TrimView(text)).toUtf8();
    std::string safe =
        StartsAFormula(std::string_view(shown.constData(), static_cast<std::size_t>(shown.size())))
            ? "'"
            : "";
    for (const char c : shown) {
        // Where char is signed, the bytes of a non-ASCII letter are negative and would pass as
        // below 0x20; as unsigned values, the bytes C3 A9 of "é" are kept.
        const auto code = static_cast<unsigned char>(c);
        safe += (code < 0x20 && c != '\t') || code == 0x7F ? ' ' : c;
    }
    AppendCsvField(safe, out);
}

} // namespace

void AppendCsvField(std::string_view field, std::string& out) {
    out += '"';
    for (const char c : field) {
        // The quote is written once here and once below, so 7" mix becomes "7"" mix".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string CsvHeader() {
    std::string header;
    for (const char* name : {"CD", "Time", "Seconds", "Size", "Artist", "Album", "Track", "Path"}) {
        if (!header.empty())
            header += ',';
        AppendCsvField(name, header);
    }
    return header += RowEnd;
}

void AppendCsvRow(const TSong& song, std::string& out) {
    AppendShown(song.CDID.view(), out);
    out += ',';
    AppendShown(song.PlayTime.view(), out);
    out += ',';
    AppendCsvField(NumberText(song.Seconds), out);
    out += ',';
    AppendCsvField(NumberText(song.Size), out);
    for (const std::string_view name : {song.Artist.view(), song.Album.view(), song.Track.view()}) {
        out += ',';
        AppendShown(name, out);
    }
    out += ',';
    AppendShown(ShownPath(song.FileName.str()), out);
    out += RowEnd;
}

bool WriteCsvFile(std::string_view name, const std::vector<TSong*>& songs, std::string& error) {
    constexpr std::size_t BlockSize = 1 << 20;
    return ReplaceFileBy(
        name,
        [&songs](const WriteBlock& put) {
            std::string block = CsvHeader();
            block.reserve(BlockSize + 4096);
            for (const TSong* song : songs) {
                AppendCsvRow(*song, block);
                // A block is handed on after the row that brings it to 1 MiB, so it may run over
                // by part of a row; the extra 4096 bytes reserved leave room for that. A failed
                // put ends the writing and its false is passed on.
                if (block.size() >= BlockSize) {
                    if (!put(block))
                        return false;
                    block.clear();
                }
            }
            // Writes what is left: the header alone when there are no tracks, or an empty block
            // when the last row had just filled one.
            return put(block);
        },
        error);
}

void ExportCsv(UserDialogs& dialogs, const std::string& title, const std::vector<TSong*>& songs) {
    FileDialogRequest request;
    request.title = title;
    request.filter = "CSV files (*.csv)";
    request.defaultExtension = "csv";
    request.askOverwrite = true;
    const std::optional<std::string> name = dialogs.saveFileName(request);
    if (!name || name->empty())
        return;
    std::string error;
    if (!WriteCsvFile(*name, songs, error))
        Tell(dialogs, "Could not write " + *name + ": " + error, MessageKind::Error);
}

} // namespace kavro
