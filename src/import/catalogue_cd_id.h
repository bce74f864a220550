#pragma once

#include <string_view>

namespace kavro {

class AppState;

// Whether some catalogue track is stored under this CD ID. The stored IDs are compared trimmed,
// without their leading zeros and without regard to the case of a to z; the given one as it is,
// so a typed 7 finds a stored 007 but a typed 007 does not.
bool CatalogueHasCDID(const AppState& state, std::string_view cdid);

} // namespace kavro
