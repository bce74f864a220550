#pragma once

#include "catalog/core/user_dialogs.h"

namespace kavro {

class TImportInfo;
class TImportTracks;

// The import's own dialogs, as its command asks for them, and the progress window its
// measuring runs under; the window opens the real ones, tests script them.
class ImportDialogs : public ProgressDialogs {
public:
    // Shows the dialog modally; its Result says how it closed.
    virtual void importInfo(TImportInfo& dialog) = 0;
    virtual void importTracks(TImportTracks& dialog) = 0;
};

} // namespace kavro
