#pragma once

#include "platform/drives.h"

#include <optional>
#include <string>
#include <vector>

namespace kavro {

// A row of the folder list: the folders from the drive's root down to the open folder, then
// the open folder's sub-folders.
struct FolderRow {
    std::string name;
    std::string path;  // the folder it opens
    int level = 0;     // depth below the drive's root
    bool open = false; // the root, a folder above the open one, or the open one itself
};

// The folder picker's state: the drive list, the chosen drive and its folder list, and whether
// that list is usable. Paths are native; folders are spelled without a trailing slash except
// the file system's root.
class FolderPicker {
public:
    // Opens showing the current folder, on the drive holding it.
    FolderPicker(std::vector<Drive> drives, const std::string& currentFolder);

    // PickFolder's start: an empty path keeps the current folder; one beginning with "/" or a
    // letter is opened on the drive holding it (a relative one below the current folder); any
    // other opens the current folder. The folder list is unusable when the path cannot be
    // opened.
    void start(const std::string& path);

    const std::vector<Drive>& drives() const { return drives_; }
    int drive() const { return drive_; }
    void chooseDrive(int drive);

    bool usable() const { return usable_; }
    const std::string& folder() const { return folder_; } // the open folder
    const std::vector<FolderRow>& rows() const { return rows_; }
    // Opens the folder of a row (double-click or Enter).
    void openRow(int row);

    // The folder chosen with OK: the open folder while the list is usable, else the chosen
    // drive's root; none for a drive with no known place.
    std::optional<std::string> chosen() const;

private:
    bool open(const std::string& folder);
    void markUnusable();

    std::vector<Drive> drives_;
    std::vector<std::string> driveFolders_; // the folder last open on each drive
    std::string currentFolder_;
    int drive_ = -1;
    bool usable_ = false;
    std::string folder_;
    std::vector<FolderRow> rows_;
};

// A drive as the drive list shows it: its place, label and state.
std::string DriveText(const Drive& drive);

} // namespace kavro
