#include "import/catalogue_cd_id.h"

#include "catalog/core/app_state.h"
#include "catalog/core/text.h"

namespace kavro {
namespace {

// The form in which two stored IDs are the same CD.
std::string ComparedCDID(std::string_view stored) {
    std::string id = UpperText(TrimView(stored).substr(0, CdText::MaxLength));
    // Zeros are dropped after the cut, so they count towards the length. An ID of zeros only
    // becomes empty.
    id.erase(0, id.find_first_not_of('0'));
    return id;
}

} // namespace

std::string StoredCDID(std::string_view typed) {
    // Cut at a character: 20 bytes may end inside one.
    return StorableName(CutAtCharacter(TrimView(typed), CdText::MaxLength));
}

bool CatalogueHasCDID(const AppState& state, std::string_view typed) {
    const std::string wanted = ComparedCDID(StoredCDID(typed));
    for (const TSong* song : state.all.songs())
        if (ComparedCDID(song->CDID.view()) == wanted)
            return true;
    return false;
}

} // namespace kavro
