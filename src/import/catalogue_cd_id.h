#pragma once

#include <string>
#include <string_view>

namespace kavro {

class AppState;

// A typed CD ID as the imported tracks store it: trimmed, a ";" as ",", at most 20 bytes, cut
// back to the start of a character that the 20th byte falls into.
std::string StoredCDID(std::string_view typed);

// Whether some catalogue track is filed under the CD ID a typed one is stored as. IDs are
// compared without their leading zeros and without regard to the case of a to z, so 7, 007
// and " 007" all find a stored 007.
bool CatalogueHasCDID(const AppState& state, std::string_view typed);

} // namespace kavro
