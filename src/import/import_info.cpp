/*
 * Checks the CD ID on start and derives the scan folder; a refusal leaves Result unchanged, and
 * blanks are trimmed only for the check.
 */
#include "import/import_info.h"

#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"

namespace kavro {

bool TImportInfo::start(UserDialogs& dialogs) {
    if (TrimView(CDNum).empty()) {
        Tell(dialogs, "CD ID can't be empty !!! write something... like '1' or anything!",
             MessageKind::Error);
        return false;
    }
    Result = Start;
    return true;
}

std::string TImportInfo::Root() const {
    return WithSlash(TrimView(Source));
}

} // namespace kavro
