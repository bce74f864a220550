#pragma once

#include "mpris/media_player.h"
#include "mpris/media_window.h"
#include "platform/stream_volume.h"
#include "player/player_controls.h"

#include <QObject>

#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kavro {

class MprisService;
class TMainForm;
class TMPEGPlayer;
class TSlider;
class TTabListBox;

// The window's controls the player row works: its buttons, sliders, time labels and track name,
// and the two lists it plays from.
struct PlayerRowWidgets {
    QToolButton *play, *pause, *stop, *previous, *next;
    TSlider *position, *volume;
    QLabel *playOfs, *playLen;
    QLineEdit* trackName;
    TTabListBox *catalogue, *selection;
};

// Connects the main window's player row (buttons, sliders, time labels, track name) and its
// player component player to the player controls, and offers the row to the desktop's media
// controls when there is a session bus. A child of the window.
class PlayerRow : public QObject, private PlayerView, private MediaWindow {
    Q_OBJECT

public:
    PlayerRow(TMainForm& form, const PlayerRowWidgets& widgets);
    ~PlayerRow() override;

    TMPEGPlayer& player() { return *player_; }
    PlayerControls& controls() { return controls_; }

    void ReadVolume() { controls_.ReadVolume(); }
    void play() { controls_.play(); }
    void playSelection() { controls_.playSelection(); }
    // F9 with a modifier in the catalogue list; answers whether the key was taken.
    bool playCatalogueCurrent() { return controls_.playCatalogueCurrent(); }

private:
    std::optional<ListName> focusedList() const override;
    void focusList(ListName list) override;
    int positionMaximum() const override;
    void setPositionRange(int maximum, int increment) override;
    bool positionTracking() const override;
    int positionValue() const override;
    void setPosition(int value) override;
    void setPlayOfs(const std::string& text) override;
    void setPlayLen(const std::string& text) override;
    void setPlayingTrackName(const std::string& text) override;
    int volume() const override;
    void setVolume(int value) override;
    void Raise() override;
    void Quit() override;

    TMainForm& form_;
    PlayerRowWidgets widgets_;
    TMPEGPlayer* player_;
    StreamVolume systemVolume_;
    PlayerControls controls_;
    MediaPlayer media_;
    std::unique_ptr<MprisService> mpris_; // none without a session bus
};

} // namespace kavro
