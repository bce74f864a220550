#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavro {

class TSong;
class UserDialogs;

// CSV as RFC 4180 has it: every field in double quotes (a quote inside doubled), fields
// separated by commas, every row ending in CR LF. Texts are UTF-8, decoded as the window shows
// them; names without the blanks around them, as the catalogue file reads them back; paths
// with slashes. For spreadsheets, a text beginning with "=", "+", "-", "@", a tab or a CR gets
// a leading "'", and control characters other than the tab become blanks.
void AppendCsvField(std::string_view field, std::string& out);
std::string CsvHeader(); // CD, Time, Seconds, Size, Artist, Album, Track, Path
void AppendCsvRow(const TSong& song, std::string& out);

// Writes the header and a row per track into the file name, in blocks; the old file stays
// whole when writing fails. On failure answers false with the reason in error.
bool WriteCsvFile(std::string_view name, const std::vector<TSong*>& songs, std::string& error);

// Asks for the name of a CSV file (title is the dialog's) and writes the tracks into it, in
// their order; a failure is told.
void ExportCsv(UserDialogs& dialogs, const std::string& title, const std::vector<TSong*>& songs);

} // namespace kavro
