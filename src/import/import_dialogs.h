#pragma once

namespace kavro {

class TImportInfo;
class TImportTracks;

// The import's own dialogs, as its command asks for them; the window opens the real ones,
// tests script them.
class ImportDialogs {
public:
    virtual ~ImportDialogs() = default;

    // Shows the dialog modally; its Result says how it closed.
    virtual void importInfo(TImportInfo& dialog) = 0;
    virtual void importTracks(TImportTracks& dialog) = 0;
};

} // namespace kavro
