/*
 * Carries the desktop's commands to the player row's handlers and answers its queries from the
 * player, the view and the selection. State() is worked out afresh from the player at each call,
 * and several commands check it before they act. Positions are microseconds towards the desktop
 * and milliseconds in the player and the view. CurrentTrack keeps a copied track with a serial,
 * which SetPosition compares so that a request meant for an earlier track moves nothing.
 */
#include "mpris/media_player.h"

#include "catalog/core/app_state.h"
#include "catalog/core/display_text.h"
#include "catalog/core/song.h"
#include "instance/file_uri.h"
#include "mpris/cover_art.h"
#include "mpris/media_window.h"
#include "player/mpeg_player.h"
#include "player/player_controls.h"

#include <algorithm>
#include <cmath>

namespace kavro {
namespace {

// 64-bit, so that a product with 32-bit milliseconds is 64-bit too; in 32 bits it would overflow
// after about 35 minutes.
constexpr std::int64_t UsPerMs = 1000;

} // namespace

MediaPlayer::MediaPlayer(AppState& state, PlayerControls& controls, TMPEGPlayer& player,
                         PlayerView& view, MediaWindow& window)
    : state_(state), controls_(controls), player_(player), view_(view), window_(window) {}

void MediaPlayer::Play() {
    switch (State()) {
    case PlayState::Playing:
        return;
    // The pause handler also resumes; play() is for a start from Stopped.
    case PlayState::Paused:
        controls_.pause();
        return;
    case PlayState::Stopped:
        controls_.play();
        return;
    }
}

void MediaPlayer::Pause() {
    if (State() == PlayState::Playing)
        controls_.pause();
}

void MediaPlayer::PlayPause() {
    if (State() == PlayState::Stopped)
        controls_.play();
    else
        controls_.pause();
}

void MediaPlayer::Stop() {
    if (State() != PlayState::Stopped)
        controls_.stop();
}

void MediaPlayer::Next() {
    controls_.next();
}

void MediaPlayer::Previous() {
    controls_.previous();
}

bool MediaPlayer::Seek(std::int64_t offsetUs) {
    if (!CanPause())
        return false;
    const std::int64_t target = PositionUs() + offsetUs;
    // Answers false although the row moves on, because the position did not move within this
    // track. At 190 s of a 200 s track an offset of 15 s gives 205000000 > 200000000 and goes to
    // the next track; a target exactly at the end is still a seek.
    if (target > player_.StreamLength() * UsPerMs) {
        controls_.next();
        return false;
    }
    SeekTo(std::max<std::int64_t>(target, 0));
    return true;
}

bool MediaPlayer::SetPosition(int serial, std::int64_t positionUs) {
    // CurrentTrack() has to come before the serials are compared: it brings track_ up to date with
    // the row, and an empty answer keeps track_ from being read.
    if (!CanPause() || !CurrentTrack() || track_->serial != serial)
        return false;
    if (positionUs < 0 || positionUs > player_.StreamLength() * UsPerMs)
        return false;
    SeekTo(positionUs);
    return true;
}

// As the user lets go of the position slider's thumb there.
void MediaPlayer::SeekTo(std::int64_t positionUs) {
    // The slider is set first, since seek() takes no position of its own. The division drops what
    // is below a millisecond.
    view_.setPosition(static_cast<int>(positionUs / UsPerMs));
    controls_.seek();
}

void MediaPlayer::Raise() {
    window_.Raise();
}

void MediaPlayer::Quit() {
    window_.Quit();
}

PlayState MediaPlayer::State() const {
    // Asked first, so that a paused player counts as Paused whatever Playing() answers.
    if (player_.Paused())
        return PlayState::Paused;
    return player_.Opened() && player_.Playing() ? PlayState::Playing : PlayState::Stopped;
}

std::int64_t MediaPlayer::PositionUs() {
    if (State() == PlayState::Stopped)
        return 0;
    std::int32_t position = 0;
    if (player_.TryCurrentPos(position))
        return 0; // only asked for, by the desktop: no command failed, so nothing is shown
    const std::int32_t ms = std::max(0, std::min(position, player_.StreamLength()));
    return ms * UsPerMs;
}

double MediaPlayer::Volume() const {
    return view_.volume() / 100.0;
}

void MediaPlayer::SetVolume(double volume) {
    // std::clamp lets a NaN through, and std::lround has no meaningful result for one. Other
    // values are limited and rounded to whole percent: 0.756 sets 76, and 1.5 sets 100.
    if (std::isnan(volume))
        return;
    view_.setVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 100)));
}

bool MediaPlayer::CanGoNext() const {
    return state_.sel.count() > 0 || controls_.PlayingSong() != nullptr;
}

bool MediaPlayer::CanPlay() const {
    return State() != PlayState::Stopped || state_.sel.currentRow() >= 0 ||
           state_.all.currentRow() >= 0;
}

bool MediaPlayer::CanPause() const {
    return State() != PlayState::Stopped;
}

const std::optional<MediaTrack>& MediaPlayer::CurrentTrack() {
    const TSong* song = controls_.PlayingSong();
    // A changed pointer means a new track, copied under the next serial. followed_ is cleared once
    // no song is seen, so a later song at the same address is taken as new.
    if (song && song != followed_) {
        followed_ = song;
        track_ = TrackOf(*song, ++serial_);
    } else if (!song) {
        followed_ = nullptr;
        // A track that has left the catalogue plays on under its name; the end of the
        // selection clears the display and the track with it.
        if (State() == PlayState::Stopped)
            track_.reset();
    }
    return track_;
}

// Runs once for a change of track, so the cover is not looked up again at each reading of the
// metadata. Without a stream name both URLs stay empty.
MediaTrack MediaPlayer::TrackOf(const TSong& song, int serial) const {
    MediaTrack track;
    track.serial = serial;
    track.title = DisplayText(song.Track.view());
    track.artist = DisplayText(song.Artist.view());
    track.album = DisplayText(song.Album.view());
    if (!player_.StreamName().empty()) {
        track.url = FileUri(player_.StreamName());
        if (const std::optional<std::string> cover =
                CoverPicture(player_.StreamName(), CoverCacheFolder()))
            track.artUrl = FileUri(*cover);
    }
    track.lengthUs = player_.StreamLength() * UsPerMs;
    return track;
}

} // namespace kavro
