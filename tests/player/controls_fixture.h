#pragma once

#include "catalog/core/app_state.h"
#include "fake_player_view.h"
#include "platform/system_volume.h"
#include "player/player_controls.h"
#include "player_fixture.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

#include <string>
#include <vector>

namespace kavro::test {

// The player controls over the fake decoder, with a catalogue of `Tracks` tracks whose files
// lie in a source folder: track n is artist "A<n>", file "S<n>.MP3".
class ControlsTest : public PlayerTest {
protected:
    static constexpr int Tracks = 4;

    ControlsTest();
    ~ControlsTest() override;

    // Puts catalogue rows into the selection in this order.
    void Select(const std::vector<int>& rows);
    // The artists of the tracks whose files were opened since the last ClearCalls, in order.
    std::vector<std::string> Opened() const;
    // Plays a track as the play button would and forgets the calls that made.
    void Playing(TSong* song);
    TSong* Track(int row) const { return state.all.song(row); }
    void EndOfPlay();

    TempFolder media;
    ScriptedDialogs dialogs;
    AppState state{dialogs};
    FakePlayerView view;
    FakeSystemVolume volume;
    PlayerControls controls{state, player, view, volume};
};

} // namespace kavro::test
