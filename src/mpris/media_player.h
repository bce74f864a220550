#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace kavro {

class AppState;
class MediaWindow;
class PlayerControls;
class PlayerView;
class TMPEGPlayer;
class TSong;

enum class PlayState { Playing, Paused, Stopped };

// The track the player row last started, as the desktop is told about it. A copy, because the
// record may leave the catalogue while its file plays on.
struct MediaTrack {
    int serial = 0; // counts the tracks started, from 1
    QString title;
    QString artist;
    QString album;
    QString url;    // the file found and played
    QString artUrl; // its cover picture; empty when it has none
    std::int64_t lengthUs = 0;
};

// The desktop's media controls over the main window's player row. Every command runs the
// handler of the row's button or slider that does the same, so it asks the same questions and
// follows the selection in the same way; it runs only in the states where the desktop expects
// an effect (a Pause while nothing plays does nothing, where the button would report
// "Incorrect mode").
class MediaPlayer {
public:
    MediaPlayer(AppState& state, PlayerControls& controls, TMPEGPlayer& player, PlayerView& view,
                MediaWindow& window);

    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    // Moves the position by offset: not before the track's start, and past its end on to the
    // next track, as Next does. Answers whether the position moved within the track.
    bool Seek(std::int64_t offsetUs);
    // Moves to a position of the track with that serial; anything else is ignored. Answers
    // whether the position moved.
    bool SetPosition(int serial, std::int64_t positionUs);
    void Raise();
    void Quit();

    PlayState State() const;
    std::int64_t PositionUs();
    double Volume() const; // the volume slider, 0 to 1
    void SetVolume(double volume);
    bool CanGoNext() const; // and previous
    bool CanPlay() const;
    bool CanPause() const; // and seek

    // The track last started, brought up to date with the row's playing track first; none
    // once the row has cleared its display (or before anything played).
    const std::optional<MediaTrack>& CurrentTrack();

private:
    void SeekTo(std::int64_t positionUs);
    MediaTrack TrackOf(const TSong& song, int serial) const;

    AppState& state_;
    PlayerControls& controls_;
    TMPEGPlayer& player_;
    PlayerView& view_;
    MediaWindow& window_;
    const TSong* followed_ = nullptr; // identity only, never read through
    std::optional<MediaTrack> track_;
    int serial_ = 0;
};

} // namespace kavro
