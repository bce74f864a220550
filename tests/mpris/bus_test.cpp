// The main window as an MPRIS 2 player, steered by playerctl and watched by another program on
// a private session bus, as a desktop's media keys and controls would.
#include "bus_fixture.h"

#include "catalog/core/song.h"
#include "platform/stream_volume.h"
#include "player/mpeg_player.h"
#include "player/player_controls.h"
#include "sink_recording.h"
#include "sound_levels.h"
#include "ui/controls/slider.h"
#include "ui/controls/tab_list_box.h"
#include "window_parts.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>

#include <gmock/gmock.h>

#include <cstdlib>

namespace kavro::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Turns recorded property values into strings so that a test can compare the whole sequence with
// ElementsAre, which also catches a repeated or surplus announcement.
std::vector<QString> Texts(const std::vector<QVariant>& values) {
    std::vector<QString> texts;
    for (const QVariant& value : values)
        texts.push_back(value.toString());
    return texts;
}

TEST_F(MprisBusTest, PlayerctlPlaysPausesAndSkipsTheSelection) {
    // playerctl lists players by bus name without the org.mpris.MediaPlayer2 prefix. The whole
    // output is compared, so the window must be the only player on this bus.
    EXPECT_EQ(RunBeside("playerctl", {"-l"}).out, "kavro");
    EXPECT_EQ(playerctl({"status"}).out, "Stopped");

    playFromSelection(0);
    EXPECT_EQ(playerctl({"status"}).out, "Playing");
    // StreamLength is in milliseconds and mpris:length in microseconds, hence the factor of 1000:
    // 2500 ms is expected as 2500000. The LL suffix makes the product 64 bits wide.
    const Ran metadata =
        playerctl({"metadata", "--format",
                   "{{xesam:artist}}|{{xesam:album}}|{{xesam:title}}|{{mpris:length}}|"
                   "{{xesam:url}}"});
    EXPECT_EQ(metadata.out.toStdString(), "Alpha|Tones|One|" +
                                              std::to_string(player().StreamLength() * 1000LL) +
                                              "|file://" + folder.file("tones/one.mp3"));
    EXPECT_EQ(playerctl({"metadata", "mpris:artUrl"}).exitCode, 1) << "the tones have no cover";

    ASSERT_TRUE(elapsedAtLeast(300));
    EXPECT_EQ(playerctl({"pause"}).exitCode, 0);
    // playerctl may return before its command has taken effect, so the player's state is waited
    // for after each command instead of being read at once.
    ASSERT_TRUE(WaitFor([&] { return player().Paused(); }));
    EXPECT_EQ(playerctl({"status"}).out, "Paused");
    EXPECT_EQ(playerctl({"play"}).exitCode, 0);
    ASSERT_TRUE(WaitFor([&] { return !player().Paused(); }));
    EXPECT_EQ(playerctl({"status"}).out, "Playing");
    EXPECT_EQ(playingName(), title(0)) << "play resumes the track, it does not start another";

    EXPECT_EQ(playerctl({"next"}).exitCode, 0);
    ASSERT_TRUE(WaitFor([&] { return playingName() == title(1); }));
    // Skipping also moves the selection's current row, so the list and the player agree on the
    // track.
    EXPECT_EQ(state().sel.currentRow(), 1);
    EXPECT_EQ(playerctl({"metadata", "title"}).out, "Two");
    EXPECT_EQ(playerctl({"previous"}).exitCode, 0);
    ASSERT_TRUE(WaitFor([&] { return playingName() == title(0); }));

    EXPECT_EQ(playerctl({"stop"}).exitCode, 0);
    ASSERT_TRUE(WaitFor([&] { return !player().Opened(); }));
    EXPECT_EQ(playerctl({"status"}).out, "Stopped");
    EXPECT_EQ(playingName(), title(0)) << "the stopped track stays shown";

    // The signals reach the recorder through the event loop and may trail the player, so the
    // fourth one is awaited before the sequence is compared. Skipping with next and previous must
    // add no status of its own: the player counts as Playing throughout.
    ASSERT_TRUE(WaitFor([&] { return recorder.valuesOf("PlaybackStatus").size() >= 4; }));
    EXPECT_THAT(Texts(recorder.valuesOf("PlaybackStatus")),
                ElementsAre("Playing", "Paused", "Playing", "Stopped"));
    // Pausing, resuming and stopping announce no new title; the three entries are the start, next
    // and previous.
    EXPECT_THAT(recorder.titles(), ElementsAre("One", "Two", "One"));
}

TEST_F(MprisBusTest, TheSelectionPlaysThroughToItsEndAndTheEndIsAnnounced) {
    playFromSelection(0);
    // The tones play in real time, so the limit is three times the usual one, 90 seconds. The
    // fourth title is the empty one that marks the end of the selection.
    ASSERT_TRUE(WaitFor([&] { return recorder.titles().size() == 4; }, 3 * WaitMs));
    EXPECT_THAT(recorder.titles(), ElementsAre("One", "Two", "Three", ""));
    // The changes from one tone to the next must not show as a stop: one Playing at the start and
    // one Stopped at the end are all that may be announced.
    EXPECT_THAT(Texts(recorder.valuesOf("PlaybackStatus")), ElementsAre("Playing", "Stopped"));
    EXPECT_EQ(playingName(), "");
    // A map nested in a variant arrives from D-Bus as a QDBusArgument, so it needs qdbus_cast
    // before its entries can be read.
    const QVariantMap metadata =
        qdbus_cast<QVariantMap>(properties("org.mpris.MediaPlayer2.Player").value("Metadata"));
    // MPRIS reserves this path for having no track. The value is an object path on the bus, not a
    // string, and is taken out as that type.
    EXPECT_EQ(metadata.value("mpris:trackid").value<QDBusObjectPath>().path(),
              "/org/mpris/MediaPlayer2/TrackList/NoTrack");
}

TEST_F(MprisBusTest, SeeksMoveThePlayAndAreAnnounced) {
    playFromSelection(0);
    ASSERT_TRUE(elapsedAtLeast(300));
    EXPECT_EQ(playerctl({"position", "2"}).exitCode, 0);
    ASSERT_TRUE(WaitFor([&] { return recorder.seeks.size() == 1; }));
    // playerctl takes seconds and Seeked carries microseconds, so 2 becomes 2,000,000; the
    // tolerance is 150 ms either way.
    EXPECT_NEAR(recorder.seeks[0], 2'000'000, 150'000);
    EXPECT_GE(player().CurrentPos(), 1900);

    EXPECT_EQ(playerctl({"position", "1-"}).exitCode, 0);
    ASSERT_TRUE(WaitFor([&] { return recorder.seeks.size() == 2; }));
    // The step of one second back is relative to a play that has gone on since the first seek. If
    // 0.2 s have passed, it lands near 1.2 s, so only half a second of difference is demanded.
    EXPECT_LT(recorder.seeks[1], recorder.seeks[0] - 500'000);
    const double position = playerctl({"position"}).out.toDouble();
    EXPECT_GE(position, recorder.seeks[1] / 1e6);
    EXPECT_LT(position, 2.5);

    // Letting go of the position slider's thumb in the window is announced too.
    Part<TSlider>(*form, "PositionSlider")->SetValue(500);
    // The signal is emitted by hand in place of a mouse release. The slider counts milliseconds,
    // so its 500 is expected back as about 500,000 microseconds.
    emit Part<TSlider>(*form, "PositionSlider")->OnStopTracking();
    ASSERT_TRUE(WaitFor([&] { return recorder.seeks.size() == 3; }));
    EXPECT_NEAR(recorder.seeks[2], 500'000, 150'000);
    EXPECT_EQ(playingName(), title(0));

    // With nothing playing, nothing moves and nothing is announced.
    EXPECT_EQ(playerctl({"stop"}).exitCode, 0);
    ASSERT_TRUE(WaitFor([&] { return !player().Opened(); }));
    EXPECT_NE(playerctl({"position", "1"}).exitCode, 0) << "CanSeek tells playerctl so";
    Part<TSlider>(*form, "PositionSlider")->SetValue(1500);
    emit Part<TSlider>(*form, "PositionSlider")->OnStopTracking();
    // A signal that must not come can only be given time to appear: the wait has to run out its
    // full 500 ms for the test to pass.
    EXPECT_FALSE(WaitFor([&] { return recorder.seeks.size() > 3; }, 500));
}

TEST_F(MprisBusTest, VolumeIsTheVolumeSlider) {
    EXPECT_EQ(playerctl({"volume", "0.3"}).exitCode, 0);
    // MPRIS volume runs from 0 to 1 and the slider from 0 to 100, so 0.3 must arrive as 30.
    ASSERT_TRUE(WaitFor([&] { return Part<TSlider>(*form, "Volume")->Value() == 30; }));
    Part<TSlider>(*form, "Volume")->SetValue(70);
    EXPECT_EQ(playerctl({"volume"}).out.toDouble(), 0.7);
    // One announcement is due for each side that changed the volume, first playerctl and then the
    // slider, and none is doubled.
    ASSERT_TRUE(WaitFor([&] { return recorder.valuesOf("Volume").size() == 2; }));
    EXPECT_EQ(recorder.valuesOf("Volume")[0].toDouble(), 0.3);
    EXPECT_EQ(recorder.valuesOf("Volume")[1].toDouble(), 0.7);
}

// The slider and MPRIS Volume set the player's own volume, the volume of its stream at the sound
// server; the sink's volume, the desktop's master volume, stays where it was.
TEST_F(MprisBusTest, TheVolumeIsThePlayersOwnAndTheSinksStaysWhereItWas) {
    // The sink is put at 80%, a level the player's volume never takes in this test, so a change
    // written to the sink instead of the stream would show.
    ASSERT_EQ(std::system("pactl set-sink-volume null 80%"), 0);
    const std::optional<std::uint32_t> sink = SinkVolume();
    ASSERT_TRUE(sink);
    // Waits until the server reports exactly one stream of this program at the slider's level.
    // DeviceOfVolume carries a channel in its upper 16 bits; the shift takes that half and
    // ChannelToServer converts it to the server's scale.
    const auto streamsAt = [](int slider) {
        const std::uint32_t level =
            ChannelToServer(static_cast<std::uint16_t>(DeviceOfVolume(slider) >> 16));
        return WaitFor([&] { return OwnStreamVolumes() == std::vector<std::uint32_t>{level}; },
                       5000);
    };
    ASSERT_EQ(Part<TSlider>(*form, "Volume")->Value(), 100)
        << "the player's own volume starts at full";
    // Recording starts before the play so that the loud stretch is captured from its beginning.
    const SinkRecording recording;
    ASSERT_TRUE(recording.started()) << "parec did not start";
    playFromSelection(0);
    ASSERT_TRUE(streamsAt(100));
    ASSERT_TRUE(elapsedAtLeast(1200));
    const std::string loud = recording.pcm();

    EXPECT_EQ(playerctl({"volume", "0.5"}).exitCode, 0);
    ASSERT_TRUE(streamsAt(50));
    EXPECT_EQ(Part<TSlider>(*form, "Volume")->Value(), 50);
    EXPECT_EQ(SinkVolume(), sink);
    // The server already reports the new level here, so sound recorded beyond this size, plus a
    // margin, is heard at half volume.
    const std::size_t quietFrom = recording.pcm().size();
    ASSERT_TRUE(elapsedAtLeast(2400));
    const std::string heard = recording.pcm();

    // Half a second of each, a little away from the change.
    constexpr std::size_t Half = 22050 * SinkRecording::FrameBytes;
    // A tenth of a second when half a second is 22050 frames. The loud piece ends this far before
    // its snapshot's end, and the quiet one starts this far after the mark.
    constexpr std::size_t Margin = 4410 * SinkRecording::FrameBytes;
    // Both lengths are checked before cutting: with a shorter recording the unsigned subtraction
    // below would wrap round and substr would throw.
    ASSERT_GE(loud.size(), Half + Margin);
    ASSERT_GE(heard.size(), quietFrom + Margin + Half);
    const double atFull =
        Loudness(std::string_view(loud).substr(loud.size() - Margin - Half, Half));
    const double atHalf = Loudness(std::string_view(heard).substr(quietFrom + Margin, Half));
    EXPECT_GT(atFull, 0.05) << "the tone was heard";
    // Half on the server's scale is an eighth of the amplitude.
    EXPECT_LT(atHalf, atFull / 2);
    EXPECT_GT(atHalf, 0.0) << "still heard";

    Part<TSlider>(*form, "Volume")->SetValue(30);
    EXPECT_TRUE(streamsAt(30));
    EXPECT_EQ(playerctl({"volume"}).out.toDouble(), 0.3);
    EXPECT_EQ(SinkVolume(), sink);
}

TEST_F(MprisBusTest, TheCoverBesideTheTracksIsTheArtUrl) {
    // The picture is in place before the track starts. Its four bytes are no real image; only its
    // path is checked.
    folder.write("tones/folder.jpg", "JFIF");
    playFromSelection(0);
    EXPECT_EQ(playerctl({"metadata", "mpris:artUrl"}).out.toStdString(),
              "file://" + folder.file("tones/folder.jpg"));
}

TEST_F(MprisBusTest, WhatCanBeDoneFollowsThePlayer) {
    QVariantMap player = properties("org.mpris.MediaPlayer2.Player");
    EXPECT_TRUE(player.value("CanGoNext").toBool()) << "the selection has tracks";
    EXPECT_TRUE(player.value("CanControl").toBool());
    EXPECT_FALSE(player.value("CanSeek").toBool()) << "nothing plays";
    EXPECT_EQ(player.value("Rate").toDouble(), 1.0);
    playFromSelection(1);
    // The map is a snapshot from one call, so it must be fetched again after the play has started.
    player = properties("org.mpris.MediaPlayer2.Player");
    EXPECT_TRUE(player.value("CanSeek").toBool());
    EXPECT_TRUE(player.value("CanPause").toBool());
    EXPECT_EQ(player.value("PlaybackStatus").toString(), "Playing");
    ASSERT_TRUE(WaitFor([&] { return !recorder.valuesOf("CanSeek").empty(); }));
    EXPECT_TRUE(recorder.valuesOf("CanSeek")[0].toBool());
}

// The command runs as the play button's does: the question about a missing CD comes once the
// caller has its answer, so the desktop waits for no one.
TEST_F(MprisBusTest, AMissingCdIsAskedForAfterTheCallIsAnswered) {
    Part<TTabListBox>(*form, "all")->setFocus();
    state().all.setCurrentRow(catalogueRow("tones\\gone.mp3"));
    // The call is sent without waiting, which leaves time to set up the dialog's answer and
    // handler before the event loop runs and the window serves it.
    QDBusPendingCall play = callLater("org.mpris.MediaPlayer2.Player", "Play");
    bool answered = false;
    dialogs.answers = {ResultCancel};
    // The handler runs while the question is still open. Were the reply held back until the dialog
    // closed, this wait would run out after 10 seconds and leave answered false.
    dialogs.onMessageDialog = [&](const std::string&) {
        answered = WaitFor([&] { return play.isFinished(); }, 10000);
    };
    ASSERT_TRUE(WaitFor([&] { return !dialogs.asked.empty(); }));
    EXPECT_TRUE(answered);
    EXPECT_FALSE(play.isError());
    EXPECT_EQ(dialogs.asked[0].what, "messageDialog");
    EXPECT_EQ(dialogs.asked[0].text, "tones\\gone.mp3 (cd CD9) not found.");
    EXPECT_FALSE(player().Opened());
}

TEST_F(MprisBusTest, RaiseBringsTheWindowUpAndQuitAsksBeforeClosing) {
    const QVariantMap root = properties("org.mpris.MediaPlayer2");
    EXPECT_EQ(root.value("Identity").toString(), "Kavro");
    EXPECT_EQ(root.value("DesktopEntry").toString(), "io.github.kavro.Kavro")
        << "the menu entry's name";
    EXPECT_TRUE(root.value("CanQuit").toBool());
    EXPECT_TRUE(root.value("CanRaise").toBool());
    EXPECT_FALSE(root.value("HasTrackList").toBool());

    form->showMinimized();
    ASSERT_TRUE(WaitFor([&] { return form->isMinimized(); }));
    ASSERT_TRUE(call("org.mpris.MediaPlayer2", "Raise"));
    EXPECT_TRUE(WaitFor([&] { return !form->isMinimized() && form->isVisible(); }));

    // An unsaved change is what makes closing ask its question.
    state().markCatalogueChanged();
    dialogs.answers = {ResultCancel};
    // Quit is answered without an error even though the user then cancels; the reply does not say
    // whether the window closes.
    ASSERT_TRUE(call("org.mpris.MediaPlayer2", "Quit"));
    ASSERT_TRUE(WaitFor([&] { return !dialogs.asked.empty(); }));
    EXPECT_EQ(dialogs.asked[0].what, "messageDialog");
    EXPECT_THAT(dialogs.asked[0].text, ::testing::HasSubstr("e smeneta!"));
    EXPECT_TRUE(form->isVisible()) << "Cancel keeps the window open";

    dialogs.answers = {ResultNo, ResultNo};
    ASSERT_TRUE(call("org.mpris.MediaPlayer2", "Quit"));
    EXPECT_TRUE(WaitFor([&] { return !form->isVisible(); }));
}

TEST_F(MprisBusTest, ASecondProgramTakesANameOfItsOwn) {
    // The window has to go first, because the listener can register the name only once its owner
    // has released it.
    form.reset();
    ASSERT_TRUE(listener.registerService(busName)) << "another program holds the name";
    form = std::make_unique<TMainForm>(std::vector<std::string>{}, &dialogs);
    // The window lives in the test's own process, so the number in its fallback name is this
    // process's id.
    const QString instance =
        QStringLiteral("kavro.instance%1").arg(QCoreApplication::applicationPid());
    EXPECT_THAT(RunBeside("playerctl", {"-l"}).out.split('\n'), Contains(instance));
    // The fixture's calls must now go to the new name; the old one belongs to the listener.
    busName = "org.mpris.MediaPlayer2." + instance;
    EXPECT_EQ(properties("org.mpris.MediaPlayer2").value("Identity").toString(), "Kavro");
    // Gives the usual name back so that a window made later can take it.
    listener.unregisterService("org.mpris.MediaPlayer2.kavro");
}

} // namespace
} // namespace kavro::test
