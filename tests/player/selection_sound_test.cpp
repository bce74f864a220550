// The main window's player controls over the real decoder library, playing to the test's own
// PulseAudio null sink and heard back from its monitor.
#include "catalog/core/app_state.h"
#include "catalog/core/song.h"
#include "fake_player_view.h"
#include "player/mpeg_player.h"
#include "player/player_controls.h"
#include "scripted_dialogs.h"
#include "sink_recording.h"
#include "sound_server.h"
#include "state_fixture.h"
#include "temp_folder.h"
#include "test_audio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavro::test {
namespace {

void RunEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Tracks of one rate and channel count, played through from the first as the selection plays,
// each one following the last at the sink with no added silence.
TEST(SelectionPlayThrough, TracksOfOneFormatFollowEachOtherWithoutAGap) {
    ASSERT_TRUE(SoundServerStarted()) << "pulseaudio did not start";
    TempFolder media;
    std::vector<Pcm> decoded;
    for (const double seconds : {1.2, 0.8, 1.5}) {
        const std::string file = media.file("T" + std::to_string(decoded.size()) + ".MP3");
        ASSERT_TRUE(make_mp3(mp3_kinds().front(), seconds, file));
        decoded.push_back(full_decode(file).value_or(Pcm{}));
        ASSERT_EQ(decoded.back().rate, 44100);
        ASSERT_EQ(decoded.back().channels, 2);
    }
    ScriptedDialogs dialogs;
    AppState state{dialogs};
    state.settings.SourcePaths[1] = media.path().string() + "/";
    state.settings.SourcePathCount = 1;
    for (size_t n = 0; n < decoded.size(); ++n)
        state.sel.append(AddTrackTo(state, [&](TSong& song) {
            song.FileName = PathText("T" + std::to_string(n) + ".MP3");
            song.CDID.assign("CD1");
        }));
    TMPEGPlayer player;
    FakePlayerView view;
    FakeSystemVolume volume;
    PlayerControls controls(state, player, view, volume);
    view.controls = &controls;
    player.SetPathToDLL(MPEGDLL_DIR);
    player.LoadDLL();

    const SinkRecording recording;
    ASSERT_TRUE(recording.started()) << "parec did not start";
    controls.playSelection();
    QElapsedTimer clock;
    clock.start();
    while (controls.PlayingSong() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(controls.PlayingSong(), nullptr) << "the selection did not play to its end";
    RunEventsFor(600); // the end plays out
    player.UnloadDLL();

    const std::string heard = recording.pcm();
    for (size_t n = 1; n < decoded.size(); ++n) {
        SCOPED_TRACE(n);
        const std::optional<size_t> gap =
            FramesBetween(heard, decoded[n - 1].bytes, decoded[n].bytes);
        ASSERT_TRUE(gap) << "the tracks were not heard one after the other";
        EXPECT_EQ(*gap, 0u) << "frames of silence before the track";
    }
    ClearCatalogue(state);
}

} // namespace
} // namespace kavro::test
