#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavro {

class AppState;
class ProgressDialogs;
class TSong;
class TargetNames;

// The conversion batch: line n calls conv on the n-th row's name in the folder of copies
// (TargetNames) and makes song<n>.wav of it, n with at least two digits.
std::string BatchText(const std::vector<std::string>& names);

// The rows to copy, grouped by CD so that each CD is asked for once: sorted by CD ID, names
// and path without regard to letter case; of rows whose keys agree only the last is kept.
std::vector<int> CopyOrder(const std::vector<TSong*>& selection);

// Copies the file of every selection row into folder (ending in a separator) under its name
// there, in the copy order, finding each through the locator. A file already there under its
// name with its size is kept; a name that holds another file moves the copy on to its next
// free name (see TargetNames). Shows the progress, with Cancel. False when the user gave up or
// a copy failed, with the file and the system's reason in error for the latter; the copies
// made so far stay.
bool CopySelectionToFolder(AppState& state, ProgressDialogs& dialogs, const std::string& folder,
                           TargetNames& names, std::string& error);

// "&Copy to Disk": asks for the batch file, warns when the selection does not fit on an audio
// CD, writes the batch (and the files that make the CD here) and copies the selection beside it.
void CopySelectionToDisk(AppState& state, ProgressDialogs& dialogs);

} // namespace kavro
