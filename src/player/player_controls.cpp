/*
 * Turns the commands of the player row into calls on the player and keeps the view in step with
 * what it reports. Playing and stepping go through PlayTrack, which lets StartTrack locate and
 * start the file and then records the track in playingSong_; playCatalogueCurrent stops at
 * StartTrack. The recorded track is the shared state: next, previous and followTrackEnd look it up
 * to find where to go on. Player events come back through showPosition and followTrackEnd, while
 * signals of the catalogue model turn the pointer to null when its record leaves.
 */
#include "player/player_controls.h"

#include "catalog/core/app_state.h"
#include "catalog/core/locator.h"
#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "platform/system_volume.h"
#include "player/mpeg_player.h"

namespace kavro {
namespace {

constexpr std::int64_t ChannelMax = 65535;
constexpr std::int64_t VolumeMax = 100;

} // namespace

// Minutes are not split into hours: 3725 seconds give "62:05".
std::string TimeText(std::int32_t seconds) {
    return ZeroNumber(seconds / 60, 2) + ":" + ZeroNumber(seconds % 60, 2);
}

// Half the divisor is added before the division, which rounds to the nearest step: a right channel
// of 32768 gives (3276800 + 32767) / 65535 = 50.
int VolumeOfDevice(std::uint32_t deviceVolume) {
    const std::int64_t right = deviceVolume >> 16;
    return static_cast<int>((right * VolumeMax + ChannelMax / 2) / ChannelMax);
}

// The volume must lie in 0 to 100, or the channel value would no longer fit its 16 bits and would
// spill into the other half. Volume 50 gives (3276750 + 50) / 100 = 32768 for each channel, which
// VolumeOfDevice turns back into 50.
std::uint32_t DeviceOfVolume(int volume) {
    // Halves (10, 30, 50, 70, 90) go up.
    const auto channel =
        static_cast<std::uint32_t>((std::int64_t{volume} * ChannelMax + VolumeMax / 2) / VolumeMax);
    return channel | channel << 16;
}

PlayerControls::PlayerControls(AppState& state, TMPEGPlayer& player, PlayerView& view,
                               SystemVolume& volume)
    : state_(state), player_(player), view_(view), volume_(volume) {
    player_.SetSeekable(false);
    player_.SetFromStream(false);
    player_.SetPlayerPriority(TPlayPriority::AboveNormal);
    player_.SetUseTimer(true);
    player_.SetTimerFreq(1000);
    player_.SetAutoPlay(false);
    player_.SetOutputDevice(TOutputDevice::wavemapper);
    player_.SetStartPos(0);
    player_.SetEndPos(0);
    player_.SetPathToDLL("");
    player_.SetOutFilename("");
    player_.OnPosUpdate = [this](std::int32_t Pos, std::int32_t Len) { showPosition(Pos, Len); };
    player_.OnPlayEnd = [this](TMPEGPlayer&) { followTrackEnd(); };
    // Leaving the catalogue frees a record; a reordering keeps it in the list.
    removedConnection_ = QObject::connect(&state_.all, &QAbstractItemModel::rowsAboutToBeRemoved,
                                          [this](const QModelIndex&, int first, int last) {
                                              // Both ends of the range are included, and the
                                              // signal comes while the rows are still in the
                                              // model, so their songs can be compared with the
                                              // playing one.
                                              for (int row = first; row <= last; ++row)
                                                  if (state_.all.song(row) == PlayingSong())
                                                      MarkPlayingSongGone();
                                          });
    resetConnection_ = QObject::connect(&state_.all, &QAbstractItemModel::modelReset, [this] {
        // A reset names no rows, so the new contents are searched for the track instead.
        if (state_.all.find(PlayingSong()) < 0)
            MarkPlayingSongGone();
    });
}

// The handlers and connections hold this, while the player and the models are only referenced here
// and may live on. Left in place, they would call into a destroyed object.
PlayerControls::~PlayerControls() {
    QObject::disconnect(removedConnection_);
    QObject::disconnect(resetConnection_);
    player_.OnPosUpdate = nullptr;
    player_.OnPlayEnd = nullptr;
}

// An empty playingSong_ stays empty. The difference matters to next and previous: empty starts at
// an end of the selection, null finds no row and does nothing.
void PlayerControls::MarkPlayingSongGone() {
    if (playingSong_)
        playingSong_ = nullptr;
}

// Leaves playingSong_ and the shown name alone; that is up to PlayTrack. When the track cannot be
// located, the player is not touched.
bool PlayerControls::StartTrack(const TSong& song) {
    std::string name;
    if (!LocateTrack(state_.settings, state_.dialogs, song, name))
        return false;
    player_.SetStreamName(name); // the locator found it as the file system names it
    ReadVolume();
    player_.Play();
    return true;
}

void PlayerControls::PlayTrack(TSong& song) {
    if (!StartTrack(song))
        return;
    view_.setPlayingTrackName(TrackTitle(song));
    playingSong_ = &song;
}

// When the device gives no volume, the slider keeps its value. Otherwise a changed slider value
// runs applyVolume, which writes the right channel's rounded level to both channels.
void PlayerControls::ReadVolume() {
    if (const std::optional<std::uint32_t> device = volume_.Get())
        view_.setVolume(VolumeOfDevice(*device));
}

void PlayerControls::applyVolume() {
    volume_.Set(DeviceOfVolume(view_.volume()));
}

void PlayerControls::play() {
    // With neither list focused, focusedList is empty, compares unequal to sel, and the catalogue
    // is played.
    const ListName name = view_.focusedList() == ListName::sel ? ListName::sel : ListName::all;
    TrackRows& list = name == ListName::sel ? state_.sel : state_.all;
    const int row = list.currentRow();
    if (row < 0 || row >= list.count())
        return;
    TSong* song = list.song(row);
    view_.focusList(name);
    PlayTrack(*song);
}

void PlayerControls::pause() {
    player_.SetPaused(!player_.Paused());
}

// With nothing playing there is nothing to stop; a stream still open (the last one measured)
// is let go, so that its disc can be taken out.
void PlayerControls::stop() {
    if (player_.Playing() && !player_.PlayEnded())
        player_.Stop();
    if (player_.Opened())
        player_.Close();
}

void PlayerControls::seek() {
    // With nothing open there is nothing to move in; the library would only refuse.
    if (!player_.Opened())
        return;
    player_.Seek(view_.positionValue());
}

void PlayerControls::PlaySelectionItem(int row) {
    state_.sel.setCurrentRow(row);
    view_.focusList(ListName::sel);
    PlayTrack(*state_.sel.song(row));
}

void PlayerControls::PlayCatalogueItem(int row) {
    TrackRows& all = state_.all;
    // The old current row is deselected before the new one is selected. In a catalogue of one
    // track both are row 0, and the other order would leave it unselected.
    if (const int current = all.currentRow(); current >= 0)
        all.setSelected(current, false);
    all.setSelected(row, true);
    all.setCurrentRow(row);
    view_.focusList(ListName::all);
    PlayTrack(*all.song(row));
}

// The selection is searched before the catalogue, so a track that is in both is followed in the
// selection. Stepping wraps round: from row 2 of 3 it goes to row 0.
void PlayerControls::next() {
    const int selCount = state_.sel.count();
    if (!playingSong_) {
        if (selCount > 0)
            PlaySelectionItem(0);
        return;
    }
    if (const int i = state_.sel.find(PlayingSong()); i >= 0) {
        PlaySelectionItem(i + 1 < selCount ? i + 1 : 0);
        return;
    }
    if (const int i = state_.all.find(PlayingSong()); i >= 0)
        PlayCatalogueItem(i + 1 < state_.all.count() ? i + 1 : 0);
}

void PlayerControls::previous() {
    const int selCount = state_.sel.count();
    if (!playingSong_) {
        if (selCount > 0)
            PlaySelectionItem(selCount - 1);
        return;
    }
    if (const int i = state_.sel.find(PlayingSong()); i >= 0) {
        PlaySelectionItem(i > 0 ? i - 1 : selCount - 1);
        return;
    }
    if (const int i = state_.all.find(PlayingSong()); i >= 0)
        PlayCatalogueItem(i > 0 ? i - 1 : state_.all.count() - 1);
}

// Pos and Len are in milliseconds, hence the division by 1000 for the labels. The range is set
// before the position, so that a new track's position meets its own range.
void PlayerControls::showPosition(std::int32_t Pos, std::int32_t Len) {
    if (view_.positionMaximum() != Len)
        view_.setPositionRange(Len, Len / 10);
    // Every report, not only with a new range: the end of a play empties the label but keeps
    // the range, which the next track of the same length would then not change.
    view_.setPlayLen(TimeText(Len / 1000));
    // Moving the thumb under the user's drag would send the seek to the wrong place.
    if (!view_.positionTracking())
        view_.setPosition(Pos);
    // The elapsed time keeps running during a drag, although the thumb is left to the user.
    view_.setPlayOfs(TimeText(Pos / 1000));
}

void PlayerControls::followTrackEnd() {
    if (!playingSong_)
        return;
    // Unlike next, this does not wrap: after the last selected track, or one that is not in the
    // selection, the record, name, position and times are cleared.
    const int i = state_.sel.find(PlayingSong());
    if (i >= 0 && i + 1 < state_.sel.count()) {
        PlaySelectionItem(i + 1);
        return;
    }
    playingSong_.reset();
    view_.setPlayingTrackName("");
    view_.setPosition(0);
    view_.setPlayOfs(TimeText(0));
    view_.setPlayLen(TimeText(0));
}

// True means that there was a current row, not that its track could be started. playingSong_ keeps
// its value, so next and previous still step from the track PlayTrack last recorded.
bool PlayerControls::playCatalogueCurrent() {
    const int row = state_.all.currentRow();
    if (row < 0)
        return false;
    StartTrack(*state_.all.song(row));
    return true;
}

void PlayerControls::playSelection() {
    if (state_.sel.count() > 0)
        PlayTrack(*state_.sel.song(0));
}

} // namespace kavro
