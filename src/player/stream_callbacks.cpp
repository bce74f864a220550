/*
 * Adapts the decoder library's C stream calls to the std::function events of the player whose
 * pointer Open passed as the user value. Flag bytes become bool for the handler and are written
 * back afterwards, while the open context and the counts are passed by reference. Without a
 * handler, opening yields a null context, restart and read answer false, and seek and size answer
 * -1.
 */
#include "player/stream_callbacks.h"

#include "player/mpeg_player.h"

namespace kavro {

namespace {

TMPEGPlayer& Player(void* user) {
    return *static_cast<TMPEGPlayer*>(user);
}

} // namespace

void OpenStreamProc(void* user, std::uint8_t* nonseekable, void** context) {
    const auto& handler = Player(user).OnOpenStream;
    if (!handler) {
        *context = nullptr;
        return;
    }
    bool flag = *nonseekable != 0;
    handler(flag, *context);
    *nonseekable = flag;
}

void CloseStreamProc(void* user, void* context) {
    if (const auto& handler = Player(user).OnCloseStream)
        handler(context);
}

void RestartStreamProc(void* user, void* context, std::uint8_t* res) {
    bool result = false;
    if (const auto& handler = Player(user).OnRestartStream) {
        // Starts from the library's own value, so a handler that never assigns res leaves the
        // outcome as it was.
        result = *res != 0;
        handler(context, result);
    }
    *res = result;
}

void ReadStreamProc(void* user, void* context, void* buffer, std::int32_t to_read,
                    std::int32_t* bytes_read, std::uint8_t* res) {
    bool result = false;
    if (const auto& handler = Player(user).OnReadStream) {
        result = *res != 0;
        handler(context, buffer, to_read, *bytes_read, result);
    }
    *res = result;
}

void SeekStreamProc(void* user, void* context, std::int32_t numbytes, std::int32_t move_method,
                    std::int32_t* res) {
    if (const auto& handler = Player(user).OnSeekStream)
        handler(context, numbytes, move_method, *res);
    else
        *res = -1;
}

void GetStreamSizeProc(void* user, void* context, std::int32_t* res) {
    if (const auto& handler = Player(user).OnGetStreamSize)
        handler(context, *res);
    else
        *res = -1;
}

} // namespace kavro
