/*
 * Drives PlayerControls through the fixture's fake decoder, view, volume and dialogs, after
 * checking the time and volume conversions on their own. A test arranges lists, focus or device,
 * calls a command, then compares the tracks opened or the raw decoder calls with what the view
 * shows. The call log is shared by setup and test, so it is cleared before the step under test
 * wherever earlier calls would mix in; Playing does this itself. Which track comes next depends on
 * where the playing song stands in the selection or the catalogue.
 */
#include "catalog/core/locator.h"
#include "catalog/core/song.h"
#include "commands/catalogue_tracks.h"
#include "controls_fixture.h"

#include <sys/stat.h>

namespace kavro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// TimeText takes whole seconds, while the player's positions are in milliseconds. Two digits are a
// minimum for the minutes: 6000 seconds are 100 minutes and are not cut or carried into hours.
TEST(TimeText, MinutesMayTakeMoreThanTwoDigits) {
    EXPECT_EQ(TimeText(0), "00:00");
    EXPECT_EQ(TimeText(65), "01:05");
    EXPECT_EQ(TimeText(200), "03:20");
    EXPECT_EQ(TimeText(6000), "100:00");
}

TEST(VolumeScale, SliderFollowsTheRightChannel) {
    // The right channel is the high 16 bits. 16384 of 65535 is 25 percent, whatever the low half
    // holds; a full left channel alone gives 0.
    EXPECT_EQ(VolumeOfDevice(16384u << 16), 25);
    EXPECT_EQ(VolumeOfDevice(16384u << 16 | 65535u), 25);
    EXPECT_EQ(VolumeOfDevice(65535u), 0);
    EXPECT_EQ(VolumeOfDevice(0xFFFFFFFFu), 100);
    // Rounding is to the nearest percent: 327 is 0.499 percent and gives 0, 328 is 0.5005 percent
    // and gives 1.
    EXPECT_EQ(VolumeOfDevice(327u << 16), 0);
    EXPECT_EQ(VolumeOfDevice(328u << 16), 1);
}

TEST(VolumeScale, BothChannelsGetTheNearestLevel) {
    EXPECT_EQ(DeviceOfVolume(0), 0u);
    // Multiplying by 65537 (0x10001) puts the same 16-bit level in both halves. 25 percent of
    // 65535 is 16383.75, which rounds to 16384.
    EXPECT_EQ(DeviceOfVolume(25), 16384u * 65537u);
    EXPECT_EQ(DeviceOfVolume(50), 32768u * 65537u); // a half goes up
    EXPECT_EQ(DeviceOfVolume(100), 0xFFFFFFFFu);
}

// No command is called here: these are the settings the player has once the fixture is built.
TEST_F(ControlsTest, ConfiguresTheWindowsPlayer) {
    EXPECT_EQ(player.PlayerPriority(), TPlayPriority::AboveNormal);
    EXPECT_TRUE(player.UseTimer());
    EXPECT_EQ(player.TimerFreq(), 1000);
    EXPECT_FALSE(player.AutoPlay());
    EXPECT_FALSE(player.FromStream());
}

TEST_F(ControlsTest, PlayTrackStartsTheFoundFileAndShowsItsTitle) {
    // Just the right channel is set. Starting a track reads the device, which moves the slider
    // from 0 to 25; that change runs the handler, which writes the level back to both channels.
    volume.device = 16384u << 16;
    controls.PlayTrack(*Track(2));
    EXPECT_THAT(Opened(), ElementsAre("A2"));
    EXPECT_EQ(player.StreamName(), media.file("S2.MP3"));
    EXPECT_EQ(view.playingName, TrackTitle(*Track(2)));
    EXPECT_EQ(controls.PlayingSong(), Track(2));
    EXPECT_EQ(view.volumeValue, 25);
    EXPECT_THAT(volume.written, ElementsAre(16384u * 65537u));
}

TEST_F(ControlsTest, ReadingTheSameLevelWritesNothingBack) {
    // The right channel already matches the slider at 25, so no change handler runs and the
    // differing left channel of 100 is left as it is.
    volume.device = 16384u << 16 | 100u;
    view.volumeValue = 25;
    controls.ReadVolume();
    EXPECT_THAT(volume.written, IsEmpty());
}

TEST_F(ControlsTest, UnreadableVolumeKeepsTheSlider) {
    // The fake device holds no value until a test gives it one, so this read fails.
    view.volumeValue = 40;
    controls.ReadVolume();
    EXPECT_EQ(view.volumeValue, 40);
    EXPECT_THAT(volume.written, IsEmpty());
}

TEST_F(ControlsTest, CancelledLocatorLeavesEverythingPlaying) {
    Playing(Track(0));
    // With its file gone the track has to be asked for, and the scripted answer cancels. The old
    // track must not have been stopped by then, hence the empty call log.
    std::filesystem::remove(media.file("S1.MP3"));
    dialogs.answers = {ResultCancel};
    controls.PlayTrack(*Track(1));
    EXPECT_THAT(fake->Calls(), IsEmpty());
    EXPECT_EQ(controls.PlayingSong(), Track(0));
    EXPECT_EQ(view.playingName, TrackTitle(*Track(0)));
}

// A fifo is no track's file (the player would wait in opening it for a writer): a source path
// that holds one is passed over, and without a regular file on another the CD is asked for.
TEST_F(ControlsTest, AFifoIsNotFound) {
    TempFolder second;
    // Source paths are counted from 1, so index 2 with a count of 2 is the last one in use.
    state.settings.SourcePaths[2] = second.path().string() + "/";
    state.settings.SourcePathCount = 2;
    for (const std::string& file : {media.file("S1.MP3"), media.file("S2.MP3")}) {
        std::filesystem::remove(file);
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    }
    // Track 2 now has a regular file on the second path, while track 1 has nothing but its fifo;
    // the first is played without a question, the second leads to the dialog.
    second.write("S2.MP3", "a regular file");

    controls.PlayTrack(*Track(2));
    EXPECT_EQ(player.StreamName(), second.file("S2.MP3"));
    EXPECT_THAT(dialogs.asked, IsEmpty());

    fake->ClearCalls();
    dialogs.answers = {ResultCancel};
    controls.PlayTrack(*Track(1));
    EXPECT_THAT(fake->Calls(), IsEmpty());
    EXPECT_THAT(dialogs.texts(), ElementsAre(TrackNotFoundText("S1.MP3", "CD1")));
    EXPECT_EQ(controls.PlayingSong(), Track(2));
}

TEST_F(ControlsTest, FailedStartKeepsNameAndPlayingTrack) {
    Playing(Track(0));
    // The decoder refuses to open the file, so the error reaches the caller. The playing song and
    // the shown name may change only after a successful start.
    fake->SetError("Open", 3);
    const TMPEGError error = ErrorOf([&] { controls.PlayTrack(*Track(1)); });
    EXPECT_STREQ(error.what(), "Input stream error");
    EXPECT_EQ(controls.PlayingSong(), Track(0));
    EXPECT_EQ(view.playingName, TrackTitle(*Track(0)));
}

// Play takes the current track of the selection when it has the focus, else of the catalogue.
struct PlayCase {
    const char* name;
    std::optional<ListName> focus;
    int selCurrent;
    int allCurrent;
    std::vector<std::string> opened;
    // Expected focus afterwards; it moves to the catalogue when a track is played from there, and
    // stays put when nothing is played.
    std::optional<ListName> focusAfter;
};

// GoogleTest finds this by argument-dependent lookup to print the parameter, so it has to stay in
// the namespace of PlayCase.
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayButtonTest : public ControlsTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayButtonTest, PlaysTheFocusedListsCurrentTrack) {
    const PlayCase& c = GetParam();
    // Selection row 0 is A3 and row 1 is A1, so a current row of 1 in the selection means A1, not
    // catalogue row 1 by coincidence of order.
    Select({3, 1});
    state.sel.setCurrentRow(c.selCurrent);
    state.all.setCurrentRow(c.allCurrent);
    view.focused = c.focus;
    fake->ClearCalls();
    controls.play();
    EXPECT_EQ(Opened(), c.opened);
    EXPECT_EQ(view.focused, c.focusAfter);
}

// A focused selection without a current row plays nothing, even though the catalogue has one. With
// the focus elsewhere, the selection's current A3 is ignored in favour of the catalogue's A0.
INSTANTIATE_TEST_SUITE_P(
    Focus, PlayButtonTest,
    ::testing::Values(
        PlayCase{"SelectionWithoutCurrent", ListName::sel, -1, 2, {}, ListName::sel},
        PlayCase{"SelectionCurrent", ListName::sel, 1, 2, {"A1"}, ListName::sel},
        PlayCase{"Catalogue", ListName::all, 1, 2, {"A2"}, ListName::all},
        PlayCase{"OtherControlUsesCatalogue", std::nullopt, 0, 0, {"A0"}, ListName::all},
        PlayCase{"OtherControlWithoutCurrent", std::nullopt, 0, -1, {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Next and previous: the selection is searched before the catalogue; both lists wrap.
struct StepCase {
    const char* name;
    std::vector<int> selection;
    int playing; // catalogue row of the playing track; -1 for none
    bool next;
    std::vector<std::string> opened;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class StepTest : public ControlsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, PlaysTheNeighbour) {
    const StepCase& c = GetParam();
    Select(c.selection);
    if (c.playing >= 0)
        Playing(Track(c.playing));
    fake->ClearCalls();
    c.next ? controls.next() : controls.previous();
    EXPECT_EQ(Opened(), c.opened);
}

// The selections are out of catalogue order to tell the two lists apart: after A2, the selection
// {2, 0, 3} gives A0 where the catalogue would give A3. With the selection {2}, a playing A0 is
// not in it, so the catalogue's A1 follows.
INSTANTIATE_TEST_SUITE_P(
    Wrap, StepTest,
    ::testing::Values(StepCase{"NextFirstStartsSelection", {2, 0, 3}, -1, true, {"A2"}},
                      StepCase{"PrevFirstStartsSelectionsLast", {2, 0, 3}, -1, false, {"A3"}},
                      StepCase{"NextWithEmptySelection", {}, -1, true, {}},
                      StepCase{"PrevWithEmptySelection", {}, -1, false, {}},
                      StepCase{"NextInSelection", {2, 0, 3}, 2, true, {"A0"}},
                      StepCase{"NextWrapsSelection", {2, 0, 3}, 3, true, {"A2"}},
                      StepCase{"PrevInSelection", {2, 0, 3}, 3, false, {"A0"}},
                      StepCase{"PrevWrapsSelection", {2, 0, 3}, 2, false, {"A3"}},
                      StepCase{"NextInCatalogue", {2}, 0, true, {"A1"}},
                      StepCase{"NextWrapsCatalogue", {2}, 3, true, {"A0"}},
                      StepCase{"PrevInCatalogue", {2}, 1, false, {"A0"}},
                      StepCase{"PrevWrapsCatalogue", {2}, 0, false, {"A3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, NextInSelectionMakesTheTrackCurrent) {
    Select({2, 0});
    Playing(Track(2));
    // Emptied so that the focus found below must come from next().
    view.focused.reset();
    controls.next();
    EXPECT_EQ(state.sel.currentRow(), 1);
    EXPECT_EQ(view.focused, ListName::sel);
    EXPECT_EQ(controls.PlayingSong(), Track(0));
}

TEST_F(ControlsTest, NextInCatalogueMovesOnlyTheCurrentRowsSelection) {
    Playing(Track(1));
    // Row 0 is marked but not current. The step from row 1 to row 2 moves the mark of row 1 along
    // and must leave row 0 marked.
    state.all.setSelected(0, true);
    state.all.setSelected(1, true);
    state.all.setCurrentRow(1);
    controls.next();
    EXPECT_THAT(state.all.selectedRows(), ElementsAre(0, 2));
    EXPECT_EQ(state.all.currentRow(), 2);
    EXPECT_EQ(view.focused, ListName::all);
}

TEST_F(ControlsTest, PlayEndFollowsTheSelectionThenClearsAtItsEnd) {
    fake->SetLength(200000);
    Select({3, 1});
    Playing(Track(3));
    EndOfPlay();
    EXPECT_THAT(Opened(), ElementsAre("A1"));
    EXPECT_EQ(state.sel.currentRow(), 1);
    EXPECT_THAT(state.sel.selectedRows(), ElementsAre(1)); // the playing row is the one marked
    EXPECT_EQ(view.focused, ListName::sel);
    EXPECT_EQ(view.playLen, "03:20");

    fake->ClearCalls();
    // A1 is the last selection row. Unlike next(), the end of play does not wrap to A3 but clears
    // the display and forgets the playing song.
    EndOfPlay();
    EXPECT_THAT(Opened(), IsEmpty());
    EXPECT_EQ(controls.PlayingSong(), nullptr);
    EXPECT_EQ(view.playingName, "");
    EXPECT_EQ(view.position, 0);
    EXPECT_EQ(view.playOfs, "00:00");
    EXPECT_EQ(view.playLen, "00:00");

    controls.next(); // nothing plays: Next starts the selection again
    EXPECT_THAT(Opened(), ElementsAre("A3"));
}

TEST_F(ControlsTest, PlayEndOfACatalogueTrackStops) {
    Select({1});
    Playing(Track(2));
    // A2 is not in the selection, so its end has no following track there, and the catalogue is
    // not searched as next() would.
    EndOfPlay();
    EXPECT_THAT(Opened(), IsEmpty());
    EXPECT_EQ(controls.PlayingSong(), nullptr);
}

TEST_F(ControlsTest, RemovedPlayingTrackStopsNextAndPrevious) {
    Select({1});
    Playing(Track(3));
    // The removed track is in neither list, so there is no neighbour to step to. It does not count
    // as nothing playing either, or next() would start the selection with A1.
    RemoveTracks(state, {3});
    controls.next();
    controls.previous();
    EXPECT_THAT(Opened(), IsEmpty());
}

TEST_F(ControlsTest, ReorderedCatalogueStillFindsThePlayingTrack) {
    Playing(Track(1));
    // The same song objects in reverse order: A3, A2, A1, A0. The playing track is found by its
    // object; a remembered row of 1 would lead to row 2, which is A1 itself.
    std::vector<TSong*> reversed(state.all.songs().rbegin(), state.all.songs().rend());
    state.catalogue.reorder(reversed);
    controls.next(); // A1 now stands at row 2, A0 after it
    EXPECT_THAT(Opened(), ElementsAre("A0"));
}

TEST_F(ControlsTest, StopKeepsTheTrackForNext) {
    Playing(Track(0));
    view.position = 500;
    controls.stop();
    EXPECT_THAT(fake->Calls(), ElementsAre("Stop", "Close"));
    EXPECT_EQ(view.position, 500);
    EXPECT_EQ(controls.PlayingSong(), Track(0));
    fake->ClearCalls();
    controls.next();
    EXPECT_THAT(Opened(), ElementsAre("A1"));
}

TEST_F(ControlsTest, StopWithNothingPlayingDoesNothing) {
    fake->ClearCalls();
    EXPECT_NO_THROW(controls.stop());
    EXPECT_THAT(fake->Calls(), IsEmpty());
}

// A stream measured and left open, or one played to its end, is only closed.
TEST_F(ControlsTest, StopWithAStreamOpenButNotPlayingClosesIt) {
    // Opened on the player directly, so the controls have no playing song of their own and stop()
    // has to go by the stream's state.
    player.SetStreamName("measured.mp3");
    player.Open();
    fake->ClearCalls();
    EXPECT_NO_THROW(controls.stop());
    EXPECT_THAT(fake->Calls(), ElementsAre("Close"));

    Playing(Track(0));
    ASSERT_TRUE(fake->EndPlay());
    fake->ClearCalls();
    EXPECT_NO_THROW(controls.stop());
    EXPECT_THAT(fake->Calls(), ElementsAre("Close"));
}

TEST_F(ControlsTest, PauseToggles) {
    Playing(Track(0));
    controls.pause();
    controls.pause();
    EXPECT_THAT(fake->Calls(), ElementsAre("Pause(0)", "Pause(1)"));
}

TEST_F(ControlsTest, LettingGoOfThePositionSeeks) {
    Playing(Track(0));
    // Written to the field directly, past the clamp in setPosition, as the user's own move of the
    // thumb.
    view.position = 1234;
    controls.seek();
    EXPECT_THAT(fake->Calls(), ElementsAre("Seek(1234)"));
}

TEST_F(ControlsTest, MovingThePositionWithNothingOpenDoesNothing) {
    view.position = 1234;
    fake->ClearCalls();
    controls.seek(); // before any play
    Playing(Track(0));
    controls.stop(); // stops and closes
    fake->ClearCalls();
    controls.seek();
    EXPECT_THAT(fake->Calls(), IsEmpty());
}

TEST_F(ControlsTest, EveryTrackPlayedShowsItsLength) {
    fake->SetLength(200000);
    Select({3});
    Playing(Track(3));
    EXPECT_EQ(view.playLen, "03:20");
    EndOfPlay(); // the last selection track: the display is cleared, the range stays
    ASSERT_EQ(view.playLen, "00:00");
    ASSERT_EQ(view.maximum, 200000);
    // The length equals the range still set from the last play, so the label has to be written
    // even though the range does not change.
    controls.next(); // the same track again
    EXPECT_EQ(view.playLen, "03:20");
    EndOfPlay();
    controls.PlayTrack(*Track(1)); // another track of the same length
    EXPECT_EQ(view.playLen, "03:20");
}

TEST_F(ControlsTest, PositionReportSetsRangeLengthAndPosition) {
    fake->SetLength(200000);
    fake->SetPosition(65000);
    // 200000 ms give a range of 200000, a step of a tenth of it and the text 03:20. The range must
    // be set before the position, or the view would clamp 65000 to its old maximum.
    controls.PlayTrack(*Track(0)); // the player reports once as it starts
    EXPECT_EQ(view.maximum, 200000);
    EXPECT_EQ(view.increment, 20000);
    EXPECT_EQ(view.playLen, "03:20");
    EXPECT_EQ(view.position, 65000);
    EXPECT_EQ(view.playOfs, "01:05");
}

TEST_F(ControlsTest, PositionReportLeavesADraggedThumb) {
    controls.showPosition(1000, 200000);
    view.tracking = true;
    // While the thumb is dragged the report still updates the elapsed time, but moving the thumb
    // would pull it from under the user.
    controls.showPosition(65000, 200000);
    EXPECT_EQ(view.position, 1000);
    EXPECT_EQ(view.playOfs, "01:05");
}

TEST_F(ControlsTest, CatalogueKeyPlaysWithoutFollowing) {
    Select({0, 1});
    state.all.setCurrentRow(2);
    EXPECT_TRUE(controls.playCatalogueCurrent());
    EXPECT_THAT(Opened(), ElementsAre("A2"));
    // This way of playing records no song and no name, so next() starts the selection at A0
    // instead of going on from A2 to A3.
    EXPECT_EQ(view.playingName, "");
    EXPECT_EQ(controls.PlayingSong(), nullptr);
    fake->ClearCalls();
    controls.next();
    EXPECT_THAT(Opened(), ElementsAre("A0"));
}

TEST_F(ControlsTest, CatalogueKeyWithoutCurrentRowIsNotTaken) {
    fake->ClearCalls();
    // False tells the caller that the key was not used.
    EXPECT_FALSE(controls.playCatalogueCurrent());
    EXPECT_THAT(fake->Calls(), IsEmpty());
}

TEST_F(ControlsTest, InternalPlayerCommandPlaysTheFirstSelectionTrack) {
    fake->ClearCalls();
    controls.playSelection();
    EXPECT_THAT(fake->Calls(), IsEmpty());
    // The command takes selection row 0, here A3, and unlike the catalogue key it records the
    // track as playing.
    Select({3, 0});
    controls.playSelection();
    EXPECT_THAT(Opened(), ElementsAre("A3"));
    EXPECT_EQ(controls.PlayingSong(), Track(3));
}

} // namespace
} // namespace kavro::test
