#pragma once

#include "catalog/core/user_dialogs.h"

#include <string>
#include <vector>

namespace kavro {

// The import source dialog without its window: the CD ID to file the tracks under, the folder
// to scan (the configured source paths offered) and whether its sub-folders are searched.
class TImportInfo {
public:
    static constexpr int Start = 1; // result of "Start"; Cancel is ResultCancel
    static constexpr std::size_t CDNumWidth = 20;

    std::string CDNum;                    // as typed, not trimmed
    bool SubDirs = true;                  // "Search Sub directories"
    std::string Source;                   // the text of the editable list
    std::vector<std::string> SourceItems; // the configured source paths
    int Result = ResultCancel;            // also when the window is closed otherwise

    // The folder to scan, ending in a separator; empty when none was given.
    std::string Root() const;

    // "Start": refuses a CD ID of blanks only with a message, the dialog staying open; answers
    // whether the dialog closes.
    bool start(UserDialogs& dialogs);
    void cancel() { Result = ResultCancel; } // "Cancel"
};

} // namespace kavro
