#include "output/track_size_time.h"

#include "catalog/core/app_state.h"
#include "catalog/core/locator.h"
#include "platform/files.h"
#include "platform/native_path.h"
#include "player/mpeg_player.h"

#include <algorithm>
#include <limits>

namespace kavro {

bool SetTrackSizeAndTime(AppState& state, TMPEGPlayer& player, TSong& song, GivenUpCDs* givenUp) {
    std::string path;
    if (!LocateTrack(state.settings, state.dialogs, song, path, givenUp))
        return false;
    const std::int64_t size = FileSizeOf(path);
    if (size <= 0)
        return false;
    // The record holds 32 bits: a larger file keeps the largest size it can, never a wrapped one.
    song.Size = static_cast<std::int32_t>(
        std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
    state.CatalogueChanged = true;

    try {
        player.SetStreamName(NativePath(path)); // closes what the player had open
        player.Open();
    } catch (const TMPEGError&) {
        return false;
    }
    SetPlayTime(song, player.StreamLength() / 1000);
    return true;
}

} // namespace kavro
