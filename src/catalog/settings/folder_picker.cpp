/*
 * Keeps the state behind a folder list: a drive, the folder open on it and the rows that show
 * both. A start path or a drive choice is turned into a folder and handed to open, which needs
 * drive_ set beforehand because it builds the rows from that drive's root. open changes nothing
 * when the folder cannot be listed, so its callers decide whether the old list stays or
 * markUnusable empties it. chosen then answers with the open folder or falls back to the drive's
 * root.
 */
#include "catalog/settings/folder_picker.h"

#include "catalog/core/text.h"
#include "platform/native_path.h"

#include <algorithm>
#include <filesystem>

namespace kavro {
namespace {

std::string Joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// An absolute folder without "." or ".." parts and without a trailing slash.
std::string Normalised(const std::string& folder) {
    // "/a/b/.." comes out of lexically_normal as "/a/", so the trailing slash still has to go; the
    // size test keeps "/" itself.
    std::string path = std::filesystem::path(folder).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

FolderPicker::FolderPicker(std::vector<Drive> drives, const std::string& currentFolder)
    : drives_(std::move(drives)), currentFolder_(currentFolder.empty() ? "/" : currentFolder) {
    if (drives_.empty())
        drives_.push_back({"/", "", "", true});
    for (const Drive& drive : drives_)
        driveFolders_.push_back(drive.root);
    // When no drive holds the folder, the negative index becomes drive 0, which exists because of
    // the fallback entry above.
    drive_ = std::max(0, DriveHolding(drives_, currentFolder_));
    usable_ = open(currentFolder_);
    if (!usable_)
        markUnusable();
}

void FolderPicker::start(const std::string& path) {
    if (path.empty())
        return;
    // A Linux path begins with "/"; one with a letter may be relative to the current folder.
    const bool known = path.front() == '/' || IsLetter(path.front());
    std::string wanted = known ? path : currentFolder_;
    if (wanted.front() != '/')
        wanted = Joined(currentFolder_, wanted);
    const std::string folder = Normalised(NativePath(wanted));
    if (const int holding = DriveHolding(drives_, folder); holding >= 0)
        drive_ = holding;
    usable_ = open(folder);
    if (!usable_)
        markUnusable();
}

void FolderPicker::chooseDrive(int drive) {
    if (drive < 0 || drive >= static_cast<int>(drives_.size()))
        return;
    drive_ = drive;
    const Drive& chosen = drives_[std::size_t(drive)];
    // The drive's last open folder is tried first and its root second, so a folder removed
    // meanwhile does not by itself make the drive unusable.
    usable_ = chosen.mounted && !chosen.root.empty() &&
              (open(driveFolders_[std::size_t(drive)]) || open(chosen.root));
    if (!usable_)
        markUnusable();
}

void FolderPicker::openRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    // Copied, since open clears rows_ while it still needs the path it was given.
    const std::string path = rows_[std::size_t(row)].path;
    if (open(path))
        usable_ = true;
}

std::optional<std::string> FolderPicker::chosen() const {
    if (usable_)
        return folder_;
    const std::string& root = drives_[std::size_t(drive_)].root;
    if (root.empty())
        return std::nullopt;
    return root;
}

bool FolderPicker::open(const std::string& folder) {
    std::vector<std::string> names;
    if (!ListSubfolders(folder, names))
        return false;
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });

    const std::string& root = drives_[std::size_t(drive_)].root;
    rows_.clear();
    rows_.push_back({root, root, 0, true});
    std::string path = root;
    int level = 0;
    // With root "/mnt/cd" and folder "/mnt/cd/Rock/Live" this is "/Rock/Live": the empty part
    // before the first slash is skipped, "Rock" gets level 1, "Live" level 2, and the sub-folders
    // level 3.
    const std::string below = folder.size() > root.size() ? folder.substr(root.size()) : "";
    for (std::size_t start = 0; start < below.size();) {
        std::size_t end = below.find('/', start);
        if (end == std::string::npos)
            end = below.size();
        if (end > start) {
            const std::string name = below.substr(start, end - start);
            path = Joined(path, name);
            rows_.push_back({name, path, ++level, true});
        }
        start = end + 1;
    }
    for (const std::string& name : names)
        rows_.push_back({name, Joined(folder, name), level + 1, false});
    folder_ = folder;
    driveFolders_[std::size_t(drive_)] = folder;
    return true;
}

// driveFolders_ is left alone, so choosing the drive again still tries the folder last open there.
void FolderPicker::markUnusable() {
    usable_ = false;
    folder_.clear();
    rows_.clear();
}

std::string DriveText(const Drive& drive) {
    std::string text = drive.root.empty() ? drive.device : drive.root;
    if (!drive.label.empty())
        text += "  [" + drive.label + "]";
    if (!drive.mounted)
        text += "  (no disc mounted)";
    return text;
}

} // namespace kavro
