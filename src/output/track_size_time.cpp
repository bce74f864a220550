#include "output/track_size_time.h"

#include "catalog/core/app_state.h"
#include "catalog/core/locator.h"
#include "output/measure_ahead.h"
#include "platform/files.h"
#include "player/mpeg_player.h"

#include <algorithm>
#include <limits>

namespace kavro {
namespace {

// The record holds 32 bits: a larger file keeps the largest size it can, never a wrapped one.
void StoreSize(AppState& state, TSong& song, std::int64_t size) {
    song.Size = static_cast<std::int32_t>(
        std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
    state.markCatalogueChanged();
}

Measured MeasureTrack(AppState& state, TMPEGPlayer& player, TSong& song, GivenUpCDs* givenUp) {
    std::string path = song.FileName.str();
    // By name only: a file re-tagged since it was catalogued is the one to measure.
    if (!LocateTrack(state.settings, state.dialogs, path, song.CDID.view(), 0, givenUp))
        return Measured::NotFound;
    const std::int64_t size = FileSizeOf(path);
    if (size <= 0)
        return Measured::NotDecoded;
    StoreSize(state, song, size);
    // Setting the name closes what the player had open.
    if (player.TrySetStreamName(path) || player.TryOpen())
        return Measured::NotDecoded;
    SetPlayTime(song, player.StreamLength() / 1000);
    return Measured::Done;
}

} // namespace

bool SetTrackSizeAndTime(AppState& state, TMPEGPlayer& player, TSong& song, GivenUpCDs* givenUp) {
    return MeasureTrack(state, player, song, givenUp) == Measured::Done;
}

TrackMeasuring::TrackMeasuring(AppState& state, TMPEGPlayer& player, std::vector<TSong*> songs,
                               GivenUpCDs* givenUp, FindTrackFile find)
    : state_(state), player_(player), songs_(std::move(songs)), givenUp_(givenUp),
      find_(std::move(find)) {
    if (!find_)
        // The workers only look: the locator's question is left to this thread.
        find_ = [this](std::size_t i) -> std::optional<std::string> {
            const TSong& song = *songs_[i];
            std::string name = song.FileName.str();
            if (!FindOnSourcePaths(state_.settings, name))
                return std::nullopt;
            return name;
        };
}

TrackMeasuring::~TrackMeasuring() = default;

bool TrackMeasuring::measure(std::size_t i) {
    TSong& song = *songs_[i];
    const std::int32_t known = song.Size;
    const Measured measured = measureSong(i, song);
    if (known > 0 && song.Size != known)
        ++resized_;
    notDecoded_ += measured == Measured::NotDecoded;
    return measured == Measured::Done;
}

Measured TrackMeasuring::measureSong(std::size_t i, TSong& song) {
    if (!player_.Loaded()) // no worker could load the library either
        return MeasureTrack(state_, player_, song, givenUp_);
    if (!ahead_)
        ahead_ =
            std::make_unique<MeasureAhead>(player_, i, songs_.size(), find_, MeasuringThreads());
    const FileMeasure measured = ahead_->take(i);
    if (!measured.found && givenUp_ && givenUp_->contains(song.CDID.view()))
        return Measured::NotFound; // its CD is not asked for again, so the workers may go on
    // A file changed or gone since it was measured (its disc taken out, say) is found and
    // measured the usual way now, as it would have been without the workers. Before the
    // locator may ask for a CD the workers stop: nothing is read from a drive whose disc the
    // user is asked to change.
    if (!measured.found || StampOf(measured.path) != measured.stamp) {
        ahead_.reset();
        return MeasureTrack(state_, player_, song, givenUp_);
    }
    if (measured.stamp.size <= 0)
        return Measured::NotDecoded;
    StoreSize(state_, song, measured.stamp.size);
    if (player_.TrySetStreamName(measured.path))
        return Measured::NotDecoded;
    if (!measured.opened)
        return Measured::NotDecoded;
    SetPlayTime(song, measured.lengthMs / 1000);
    return Measured::Done;
}

} // namespace kavro
