// The desktop's media commands over the player controls and the fake decoder: which button's
// handler each one runs in which state, and what the desktop is told about the playing track.
#include "catalog/core/song.h"
#include "commands/catalogue_tracks.h"
#include "controls_fixture.h"
#include "mpris/media_player.h"
#include "mpris/media_window.h"
#include "state_fixture.h"

#include <QByteArray>

#include <cmath>

namespace kavro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts the calls so that a test can tell one call from none or several.
class FakeMediaWindow : public MediaWindow {
public:
    int raised = 0;
    int quit = 0;
    void Raise() override { ++raised; }
    void Quit() override { ++quit; }
};

// Joins the desktop's player to the controls, decoder and view of ControlsTest, so a command given
// through desktop can be checked by the decoder calls and view changes it causes.
class MediaPlayerTest : public ControlsTest {
protected:
    // The fake's length is in milliseconds: every track lasts 10 seconds, or the 10,000,000
    // microseconds that the position tests use as the end.
    MediaPlayerTest() { fake->SetLength(10000); }

    // Leaves the song paused with an empty call list, so the opening, playing and pausing done
    // here are not taken for the tested command's.
    void Pausing(TSong* song) {
        Playing(song);
        controls.pause();
        fake->ClearCalls();
    }
    // The calls to the decoder that move the stream along: opening, playing, pausing, stopping,
    // seeking and closing.
    std::vector<std::string> Moves() const {
        // An entry counts only as a whole name, alone or followed by a bracket, so a longer name
        // that merely begins with Play is left out. Open loses its arguments, which keeps file
        // names out of the expected lists; the others keep theirs, as in Pause(1).
        std::vector<std::string> moves;
        for (const std::string& call : fake->Calls())
            for (const char* entry : {"Open", "Play", "Pause", "Stop", "Seek", "Close", "Restart"})
                if (call.starts_with(std::string(entry) + "(") || call == entry)
                    moves.push_back(call.starts_with("Open(") ? "Open" : call);
        return moves;
    }

    FakeMediaWindow window;
    // Built with a reference to window, so it must stay declared after it; it is then also
    // destroyed first.
    MediaPlayer desktop{state, controls, player, view, window};
};

enum class Start { Stopped, Playing, Paused };
enum class Command { Play, Pause, PlayPause, Stop };

// An empty list of moves means that the command must leave the decoder's stream alone.
struct CommandCase {
    const char* name;
    Start start;
    Command command;
    PlayState after;
    std::vector<std::string> moves;
};

// GoogleTest finds this overload by its parameter type and prints the case's name instead of its
// raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandTest : public MediaPlayerTest, public ::testing::WithParamInterface<CommandCase> {};

// From nothing playing, Play is the play button on the catalogue's current track; otherwise
// the pause and stop buttons, only where they change something.
TEST_P(CommandTest, RunsTheButtonThatChangesTheState) {
    const CommandCase& c = GetParam();
    // The catalogue's current row is deliberately not the track played below. A Play that opened
    // the current row instead of resuming would thus show up as an unexpected Open.
    state.all.setCurrentRow(2);
    if (c.start == Start::Playing)
        Playing(Track(1));
    if (c.start == Start::Paused)
        Pausing(Track(1));
    // Playing has made decoder calls of its own, which must not be counted.
    fake->ClearCalls();
    switch (c.command) {
    case Command::Play:
        desktop.Play();
        break;
    case Command::Pause:
        desktop.Pause();
        break;
    case Command::PlayPause:
        desktop.PlayPause();
        break;
    case Command::Stop:
        desktop.Stop();
        break;
    }
    EXPECT_EQ(desktop.State(), c.after);
    EXPECT_EQ(Moves(), c.moves);
    // Only the starts from nothing open a file, and it has to be the one of the current row.
    if (!c.moves.empty() && c.moves[0] == "Open") {
        EXPECT_THAT(Opened(), ElementsAre("A2"));
    }
}

// Covers each of the three starting states with each of the four commands. Pause(0) holds the
// stream and Pause(1) lets it go on. The case names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    States, CommandTest,
    ::testing::Values(
        CommandCase{"PlayFromNothing",
                    Start::Stopped,
                    Command::Play,
                    PlayState::Playing,
                    {"Open", "Play(0,0)"}},
        CommandCase{"PlayPauseFromNothing",
                    Start::Stopped,
                    Command::PlayPause,
                    PlayState::Playing,
                    {"Open", "Play(0,0)"}},
        CommandCase{"PauseWithNothing", Start::Stopped, Command::Pause, PlayState::Stopped, {}},
        CommandCase{"StopWithNothing", Start::Stopped, Command::Stop, PlayState::Stopped, {}},
        CommandCase{"PlayWhilePlaying", Start::Playing, Command::Play, PlayState::Playing, {}},
        CommandCase{
            "PauseWhilePlaying", Start::Playing, Command::Pause, PlayState::Paused, {"Pause(0)"}},
        CommandCase{"PlayPauseWhilePlaying",
                    Start::Playing,
                    Command::PlayPause,
                    PlayState::Paused,
                    {"Pause(0)"}},
        CommandCase{"StopWhilePlaying",
                    Start::Playing,
                    Command::Stop,
                    PlayState::Stopped,
                    {"Stop", "Close"}},
        CommandCase{
            "PlayWhilePaused", Start::Paused, Command::Play, PlayState::Playing, {"Pause(1)"}},
        CommandCase{"PauseWhilePaused", Start::Paused, Command::Pause, PlayState::Paused, {}},
        CommandCase{"PlayPauseWhilePaused",
                    Start::Paused,
                    Command::PlayPause,
                    PlayState::Playing,
                    {"Pause(1)"}},
        CommandCase{"StopWhilePaused",
                    Start::Paused,
                    Command::Stop,
                    PlayState::Stopped,
                    {"Stop", "Close"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaPlayerTest, NextAndPreviousFollowTheSelection) {
    // With the order 3, 1, 2, the first Next starts 3 and the second 1. The two Previous calls go
    // back to 3 and then wrap round to 2.
    Select({3, 1, 2});
    desktop.Next();
    EXPECT_EQ(controls.PlayingSong(), Track(3));
    desktop.Next();
    EXPECT_EQ(controls.PlayingSong(), Track(1));
    desktop.Previous();
    desktop.Previous();
    EXPECT_EQ(controls.PlayingSong(), Track(2)) << "wrapped to the selection's last track";
    EXPECT_EQ(view.focused, ListName::sel);
}

TEST_F(MediaPlayerTest, TheTrackIsTheOneStartedLastAndEndsWithTheSelection) {
    EXPECT_FALSE(desktop.CurrentTrack());
    Select({0, 1});
    Playing(Track(0));
    const std::optional<MediaTrack> first = desktop.CurrentTrack();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->artist, "A0");
    EXPECT_EQ(first->title, "T0");
    EXPECT_EQ(first->lengthUs, 10'000'000);
    EXPECT_EQ(first->url.toStdString(), "file://" + media.file("S0.MP3"));

    // pause is a toggle: this call holds the track and the one below resumes it.
    controls.pause();
    EXPECT_EQ(desktop.CurrentTrack()->serial, first->serial) << "pausing keeps the track";
    controls.pause();
    EndOfPlay(); // the selection goes on
    ASSERT_TRUE(desktop.CurrentTrack());
    EXPECT_EQ(desktop.CurrentTrack()->artist, "A1");
    // The serial grows with each track started, which lets a caller tell a new track from the one
    // it knew.
    EXPECT_GT(desktop.CurrentTrack()->serial, first->serial);
    EndOfPlay(); // and ends, clearing the display
    EXPECT_FALSE(desktop.CurrentTrack());
}

TEST_F(MediaPlayerTest, StopKeepsTheTrackShown) {
    Playing(Track(2));
    desktop.Stop();
    ASSERT_TRUE(desktop.CurrentTrack());
    EXPECT_EQ(desktop.CurrentTrack()->artist, "A2");
}

TEST_F(MediaPlayerTest, ATrackDeletedWhilePlayingKeepsItsNameUntilItEnds) {
    Playing(Track(2));
    ASSERT_TRUE(desktop.CurrentTrack());
    RemoveTracks(state, {2});
    // The song has left the catalogue, so the controls have no song to point to. The artist shown
    // must come from something that outlives it.
    ASSERT_EQ(controls.PlayingSong(), nullptr);
    ASSERT_TRUE(desktop.CurrentTrack()) << "its file plays on";
    EXPECT_EQ(desktop.CurrentTrack()->artist, "A2");
    EndOfPlay();
    EXPECT_FALSE(desktop.CurrentTrack());
}

TEST_F(MediaPlayerTest, TheUrlKeepsTheBytesOfTheFileName) {
    // The name holds a space, a lone E9 byte that is not valid UTF-8, and a hash sign that would
    // otherwise begin a URL fragment. They must come out as %20, %E9 and %23, the byte unchanged
    // by any text conversion.
    TSong* song = AddTrackTo(state, [](TSong& made) {
        made.Artist = HeapText("Odd");
        made.FileName = PathText("a b\xE9#.MP3");
        made.CDID.assign("CD1");
    });
    media.write(song->FileName.str(), "not decoded by the fake");
    controls.PlayTrack(*song);
    ASSERT_TRUE(desktop.CurrentTrack());
    // The temporary folder's own path may need escaping too; the slash is exempt so that it still
    // separates folders.
    const std::string folderUrl =
        QByteArray::fromStdString(media.path().string()).toPercentEncoding("/").toStdString();
    EXPECT_EQ(desktop.CurrentTrack()->url.toStdString(),
              "file://" + folderUrl + "/a%20b%E9%23.MP3");
}

// The desktop shows a cover where the track's folder has one, and none where it has not.
TEST_F(MediaPlayerTest, TheCoverIsThePictureBesideTheFileWhenThereIsOne) {
    Playing(Track(0));
    ASSERT_TRUE(desktop.CurrentTrack());
    EXPECT_EQ(desktop.CurrentTrack()->artUrl, "");
    // The picture appears only after the first track has started; the next track played from the
    // same folder must find it.
    media.write("Cover.jpg", "JFIF");
    Playing(Track(1));
    ASSERT_TRUE(desktop.CurrentTrack());
    EXPECT_EQ(desktop.CurrentTrack()->artUrl.toStdString(), "file://" + media.file("Cover.jpg"));
}

TEST_F(MediaPlayerTest, PositionIsThePlayersWhilePlayingAndNoneWhenStopped) {
    Playing(Track(0));
    fake->SetPosition(1234);
    EXPECT_EQ(desktop.PositionUs(), 1'234'000);
    controls.pause();
    EXPECT_EQ(desktop.PositionUs(), 1'234'000);
    // The end is a ceiling: a reported 20000 ms is cut to the track's 10000 ms.
    fake->SetPosition(20000); // past the end, as a library may report
    EXPECT_EQ(desktop.PositionUs(), 10'000'000);
    desktop.Stop();
    EXPECT_EQ(desktop.PositionUs(), 0);
}

// Seeks go through the position slider and its let-go handler, as a drag does.
TEST_F(MediaPlayerTest, SeekMovesWithinTheTrackAndPastItsEndOnToTheNext) {
    // A second track is needed for the seek past the end to go on to.
    Select({0, 1});
    Playing(Track(0));
    fake->SetPosition(2000);
    // From 2000 ms, three seconds forward is 5000 ms, for the decoder and the slider alike.
    EXPECT_TRUE(desktop.Seek(3'000'000));
    EXPECT_THAT(Moves(), ElementsAre("Seek(5000)"));
    EXPECT_EQ(view.position, 5000);

    fake->ClearCalls();
    // Nine seconds back would land before the start, so the target is held at 0 instead of being
    // refused.
    EXPECT_TRUE(desktop.Seek(-9'000'000));
    EXPECT_THAT(Moves(), ElementsAre("Seek(0)"));

    fake->ClearCalls();
    // Counted from the 2000 ms set on the fake, this is 10,000,001 microseconds, one beyond the
    // end. The next track is opened, and the false says that no seek took place.
    EXPECT_FALSE(desktop.Seek(8'000'001));
    EXPECT_THAT(Opened(), ElementsAre("A1"));
    EXPECT_EQ(controls.PlayingSong(), Track(1));
}

// Unlike Seek, a place outside the track is ignored rather than held to the edge or taken as a
// skip. The end itself, 10,000,000, is still accepted and one microsecond more is not. A serial
// other than the current track's is ignored too, so a late request cannot move a different track.
TEST_F(MediaPlayerTest, SetPositionNeedsTheCurrentTrackAndAPlaceInIt) {
    Playing(Track(0));
    const int serial = desktop.CurrentTrack()->serial;
    struct Case {
        int serial;
        std::int64_t us;
        std::vector<std::string> moves;
    };
    const Case cases[] = {{serial, 4'000'000, {"Seek(4000)"}},
                          {serial, 10'000'000, {"Seek(10000)"}},
                          {serial, 10'000'001, {}},
                          {serial, -1, {}},
                          {serial + 1, 4'000'000, {}},
                          {0, 4'000'000, {}}};
    for (const Case& c : cases) {
        fake->ClearCalls();
        // A case with expected moves also expects true, and one without expects false.
        EXPECT_EQ(desktop.SetPosition(c.serial, c.us), !c.moves.empty()) << c.serial << " " << c.us;
        EXPECT_EQ(Moves(), c.moves) << c.serial << " " << c.us;
    }
}

TEST_F(MediaPlayerTest, NothingSeeksWhileStopped) {
    Playing(Track(0));
    // Taken before the stop, so the refusal below is due to the stopped player and not to a wrong
    // serial.
    const int serial = desktop.CurrentTrack()->serial;
    desktop.Stop();
    fake->ClearCalls();
    EXPECT_FALSE(desktop.Seek(1'000'000));
    EXPECT_FALSE(desktop.SetPosition(serial, 1'000'000));
    // All calls are checked here, not just the moves, so the decoder must not be touched in any
    // way.
    EXPECT_THAT(fake->Calls(), IsEmpty());
}

TEST_F(MediaPlayerTest, VolumeIsTheSliderAndSetsTheDevice) {
    struct Case {
        double asked;
        int slider;
    };
    // Values outside 0 to 1 are held to the ends, so 1.7 gives 100 and -0.5 gives 0. 0.333 becomes
    // 33 on the whole-numbered slider and reads back as 0.33.
    for (const Case c : {Case{0.25, 25}, Case{1.7, 100}, Case{-0.5, 0}, Case{0.333, 33}}) {
        desktop.SetVolume(c.asked);
        EXPECT_EQ(view.volumeValue, c.slider) << c.asked;
        EXPECT_DOUBLE_EQ(desktop.Volume(), c.slider / 100.0) << c.asked;
        EXPECT_EQ(volume.device, DeviceOfVolume(c.slider)) << c.asked;
    }
    // Not a number has no place on the slider and must change nothing; 33 is left from the last
    // case above.
    desktop.SetVolume(std::nan(""));
    EXPECT_EQ(view.volumeValue, 33);
}

TEST_F(MediaPlayerTest, WhatCanBeDoneFollowsTheListsAndThePlayer) {
    EXPECT_FALSE(desktop.CanGoNext()) << "nothing selected, nothing played";
    EXPECT_FALSE(desktop.CanPlay()) << "no current row";
    EXPECT_FALSE(desktop.CanPause());
    state.all.setCurrentRow(1);
    EXPECT_TRUE(desktop.CanPlay());
    Playing(Track(1));
    // Nothing is selected, so going on depends on the played track's place in the catalogue.
    EXPECT_TRUE(desktop.CanGoNext()) << "the catalogue's next track";
    EXPECT_TRUE(desktop.CanPause());
    controls.pause();
    EXPECT_TRUE(desktop.CanPause());
    desktop.Stop();
    EXPECT_FALSE(desktop.CanPause());
    // Removing the played track takes that place away, and with an empty selection there is
    // nowhere to go on from. Selecting a track below is enough to allow it again.
    RemoveTracks(state, {1});
    EXPECT_FALSE(desktop.CanGoNext());
    Select({0});
    EXPECT_TRUE(desktop.CanGoNext());
}

TEST_F(MediaPlayerTest, RaiseAndQuitAreTheWindows) {
    // Each command must reach the window exactly once, and neither may set off the other.
    desktop.Raise();
    desktop.Quit();
    EXPECT_EQ(window.raised, 1);
    EXPECT_EQ(window.quit, 1);
}

} // namespace
} // namespace kavro::test
