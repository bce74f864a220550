#include "output/track_size_time.h"

#include "catalog/core/app_state.h"
#include "catalog/core/locator.h"
#include "output/measure_ahead.h"
#include "platform/files.h"
#include "platform/native_path.h"
#include "player/mpeg_player.h"

#include <algorithm>
#include <limits>

namespace kavro {
namespace {

// The record holds 32 bits: a larger file keeps the largest size it can, never a wrapped one.
void StoreSize(AppState& state, TSong& song, std::int64_t size) {
    song.Size = static_cast<std::int32_t>(
        std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
    state.CatalogueChanged = true;
}

} // namespace

bool SetTrackSizeAndTime(AppState& state, TMPEGPlayer& player, TSong& song) {
    std::string path = song.FileName.str();
    if (!LocateTrack(state.settings, state.dialogs, path, song.CDID.view()))
        return false;
    const std::int64_t size = FileSizeOf(path);
    if (size <= 0)
        return false;
    StoreSize(state, song, size);
    try {
        player.SetStreamName(NativePath(path)); // closes what the player had open
        player.Open();
    } catch (const TMPEGError&) {
        return false;
    }
    SetPlayTime(song, player.StreamLength() / 1000);
    return true;
}

TrackMeasuring::TrackMeasuring(AppState& state, TMPEGPlayer& player, std::vector<TSong*> songs)
    : state_(state), player_(player), songs_(std::move(songs)) {}

TrackMeasuring::~TrackMeasuring() = default;

bool TrackMeasuring::measure(std::size_t i) {
    TSong& song = *songs_[i];
    if (!player_.Loaded()) // no worker could load the library either
        return SetTrackSizeAndTime(state_, player_, song);
    if (!ahead_) {
        // The workers only look: the locator's question is left to this thread.
        const auto find = [this](std::size_t track) -> std::optional<std::string> {
            std::string name = songs_[track]->FileName.str();
            if (!FindOnSourcePaths(state_.settings, name))
                return std::nullopt;
            return name;
        };
        ahead_ =
            std::make_unique<MeasureAhead>(player_, i, songs_.size(), find, MeasuringThreads());
    }
    const FileMeasure measured = ahead_->take(i);
    if (!measured.found) {
        ahead_.reset();
        return SetTrackSizeAndTime(state_, player_, song);
    }
    if (measured.size <= 0)
        return false;
    StoreSize(state_, song, measured.size);
    try {
        player_.SetStreamName(measured.path);
    } catch (const TMPEGError&) {
        return false;
    }
    if (!measured.opened)
        return false;
    SetPlayTime(song, measured.lengthMs / 1000);
    return true;
}

} // namespace kavro
