/*
 * Picks the message by table index; code 9 is out of range and takes row 1's text.
 */
#include "player/mpeg_error.h"

namespace kavro {

TMPEGError LibraryError(std::int32_t code) {
    const bool known = code >= 0 && code < static_cast<std::int32_t>(ErrorMessages.size());
    const std::string_view message = ErrorMessages[known ? code : 1];
    return TMPEGError(message.data(), static_cast<std::uint8_t>(code));
}

} // namespace kavro
