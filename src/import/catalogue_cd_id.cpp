#include "import/catalogue_cd_id.h"

#include "catalog/core/app_state.h"
#include "catalog/core/text.h"

namespace kavro {
namespace {

constexpr std::size_t CdIdWidth = 20;

} // namespace

bool CatalogueHasCDID(const AppState& state, std::string_view cdid) {
    const std::string wanted = UpperText(cdid.substr(0, CdIdWidth));
    for (const TSong* song : state.all.songs()) {
        std::string stored = TrimText(song->CDID.view());
        stored.resize(std::min(stored.size(), CdIdWidth));
        stored.erase(0, stored.find_first_not_of('0'));
        if (UpperText(stored) == wanted)
            return true;
    }
    return false;
}

} // namespace kavro
