/*
 * Reads folders and file identities, answering failures without exceptions from the file system
 * calls; a listing that breaks off keeps the entries read so far.
 */
#include "platform/folders.h"

#include <filesystem>
#include <sys/stat.h>

namespace kavro {

FolderEntries ListFolder(const std::string& folder) {
    FolderEntries entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Kept apart from ec, so an entry whose kind cannot be read is skipped without ending the
        // loop.
        std::error_code kindError;
        if (it->is_directory(kindError))
            entries.folders.push_back(it->path().filename().string());
        else if (it->is_regular_file(kindError))
            entries.files.push_back(it->path().filename().string());
    }
    return entries;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

} // namespace kavro
