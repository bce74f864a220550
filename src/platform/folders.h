#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavro {

// All names here are native paths.

// A folder's entries by kind, in the order the folder lists them. A link counts as what it
// names; entries of other kinds (devices, pipes, dangling links) are left out.
struct FolderEntries {
    std::vector<std::string> files;   // names of regular files
    std::vector<std::string> folders; // names of folders
};

// Empty when the folder cannot be read.
FolderEntries ListFolder(const std::string& folder);

// What a file or folder is, whatever name it is reached by (a link, a bind mount).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// None when nothing of that name can be reached.
std::optional<FileIdentity> IdentityOf(const std::string& path);

} // namespace kavro
