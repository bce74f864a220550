#pragma once

#include "temp_folder.h"

#include <string>

namespace kavro {

// A folder whose name holds a backslash ("b\s"), beside the folders that reading the backslash
// as a separator would name ("b/s"), which hold an unrelated file of the name used: a native
// path into the first, as a file dialog gives it, must never read or replace the second.
struct BackslashFolders {
    BackslashFolders(const TempFolder& folder, const std::string& name)
        : folder(folder.file("b\\s") + "/"), native(this->folder + name),
          unrelated(folder.write("b/s/" + name, Unrelated)) {
        folder.write("b\\s/keep", "");
    }
    bool unrelatedUntouched() const { return TempFolder::read(unrelated) == Unrelated; }

    static constexpr const char* Unrelated = "unrelated";
    const std::string folder; // ends in "/"
    const std::string native; // the name in it
    const std::string unrelated;
};

} // namespace kavro
