#pragma once

#include <QMetaObject>

#include <cstdint>
#include <optional>
#include <string>

namespace kavro {

class AppState;
class SystemVolume;
class TMPEGPlayer;
class TSong;
class TrackList;

enum class ListName { all, sel };

// The widgets of the player row as the controls see them.
class PlayerView {
public:
    virtual ~PlayerView() = default;

    // The list that is the window's focused control; none when another control is.
    virtual std::optional<ListName> focusedList() const = 0;
    virtual void focusList(ListName list) = 0;

    // The position slider PositionSlider.
    virtual int positionMaximum() const = 0;
    virtual void setPositionRange(int maximum, int increment) = 0;
    virtual bool positionTracking() const = 0; // the user is dragging its thumb
    virtual int positionValue() const = 0;
    virtual void setPosition(int value) = 0;

    virtual void setPlayOfs(const std::string& text) = 0;
    virtual void setPlayLen(const std::string& text) = 0;
    virtual void setPlayingTrackName(const std::string& text) = 0;

    // The Volume slider, 0 to 100. Setting a different value runs applyVolume.
    virtual int volume() const = 0;
    virtual void setVolume(int value) = 0;
};

// seconds as minutes and seconds, each with at least two digits: 65 gives "01:05".
std::string TimeText(std::int32_t seconds);

// The Volume slider's value for a device volume (its right channel), and back (both channels).
int VolumeOfDevice(std::uint32_t deviceVolume);
std::uint32_t DeviceOfVolume(int volume);

// The main window's player row: plays the current track of the focused list, steps through the
// lists, follows the selection at the end of a track and shows position, length and name.
// Configures the player and takes its position and end events for its own life.
class PlayerControls {
public:
    PlayerControls(AppState& state, TMPEGPlayer& player, PlayerView& view, SystemVolume& volume);
    ~PlayerControls();
    PlayerControls(const PlayerControls&) = delete;
    PlayerControls& operator=(const PlayerControls&) = delete;

    void PlayTrack(TSong& song);
    void ReadVolume();
    void applyVolume();

    void play();
    void pause();
    void stop();
    void previous();
    void next();
    void seek();
    void showPosition(std::int32_t Pos, std::int32_t Len);
    void followTrackEnd();

    // The catalogue list's own play key: plays its current track without showing it or
    // following it. Answers false, touching nothing, when the list has no current row.
    bool playCatalogueCurrent();
    // Plays the selection's first track, when there is one.
    void playSelection();

    // The track last started by PlayTrack; null when none is, or when it has left the catalogue.
    const TSong* PlayingSong() const { return playingSong_.value_or(nullptr); }

private:
    bool StartTrack(const TSong& song);
    void PlaySelectionItem(int row);
    void PlayCatalogueItem(int row);
    void MarkPlayingSongGone();

    AppState& state_;
    TMPEGPlayer& player_;
    PlayerView& view_;
    SystemVolume& volume_;
    // Empty when nothing was played; null once the record has left the catalogue, which frees
    // it: a gone track matches no list entry, even a new record at the same address.
    std::optional<const TSong*> playingSong_;
    QMetaObject::Connection removedConnection_;
    QMetaObject::Connection resetConnection_;
};

} // namespace kavro
