/*
 * Stands in for the player row and the sound device, so that tests can set what the controls read
 * and look at what they wrote. A volume change loops back: setVolume stores the value and calls
 * the controls' applyVolume, whose device writes FakeSystemVolume records in order.
 */
#pragma once

#include "platform/system_volume.h"
#include "player/player_controls.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavro::test {

// The player row's widgets as plain values. Like the slider, the volume runs its change
// handler only when its value changes.
class FakePlayerView : public PlayerView {
public:
    std::optional<ListName> focused;
    int maximum = 100;
    int increment = 10;
    bool tracking = false;
    int position = 0;
    std::string playOfs = "00:00";
    std::string playLen = "00:00";
    std::string playingName;
    int volumeValue = 0;
    // Has to be set before the volume first changes, as setVolume calls through it unchecked.
    PlayerControls* controls = nullptr;

    std::optional<ListName> focusedList() const override { return focused; }
    void focusList(ListName list) override { focused = list; }
    int positionMaximum() const override { return maximum; }
    void setPositionRange(int max, int inc) override {
        maximum = max;
        increment = inc;
    }
    bool positionTracking() const override { return tracking; }
    int positionValue() const override { return position; }
    // Clamped to the current range, so the range must be set first: 65000 under the initial
    // maximum of 100 would become 100.
    void setPosition(int value) override { position = std::clamp(value, 0, maximum); }
    void setPlayOfs(const std::string& text) override { playOfs = text; }
    void setPlayLen(const std::string& text) override { playLen = text; }
    void setPlayingTrackName(const std::string& text) override { playingName = text; }
    int volume() const override { return volumeValue; }
    void setVolume(int value) override {
        value = std::clamp(value, 0, 100);
        if (value == volumeValue)
            return;
        // Stored before the handler runs, so that volume() already gives the new value there.
        volumeValue = value;
        controls->applyVolume();
    }
};

// A device volume held in memory; none makes reading fail, as without a mixer.
class FakeSystemVolume : public SystemVolume {
public:
    std::optional<std::uint32_t> device;
    std::vector<std::uint32_t> written;

    std::optional<std::uint32_t> Get() override { return device; }
    void Set(std::uint32_t volume) override {
        written.push_back(volume);
        device = volume;
    }
};

} // namespace kavro::test
