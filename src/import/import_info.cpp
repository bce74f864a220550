#include "import/import_info.h"

#include "catalog/core/text.h"
#include "selection/confirm.h"

namespace kavro {

bool TImportInfo::BitBtn1Click(UserDialogs& dialogs) {
    if (TrimView(CDNum).empty()) {
        Tell(dialogs, "CD ID can't be empty !!! write something... like '1' or anything!",
             MessageKind::Error);
        return false;
    }
    Result = Start;
    return true;
}

} // namespace kavro
