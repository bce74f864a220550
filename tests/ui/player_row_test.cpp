// The player row of a real main window over the real decoder library, playing MP3 files made
// with lame to the default sound output of a PulseAudio daemon of the test's own (a null sink),
// because the window always plays to device 0.
#include "ui/main/main_form.h"

#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "commands/catalogue_load.h"
#include "modal_driver.h"
#include "player/mpeg_player.h"
#include "qt_print.h"
#include "scripted_dialogs.h"
#include "selection/selection_drag.h"
#include "sound_server.h"
#include "temp_folder.h"
#include "tone_mp3.h"
#include "ui/controls/slider.h"
#include "ui/controls/slider_thumb.h"
#include "ui/controls/tab_list_box.h"
#include "ui/main/player_row.h"
#include "ui/ui_scale.h"
#include "window_parts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kavro {
namespace {

// Long enough for every wait below: a whole track plus a poll.
constexpr int WaitMs = 20000;

// Runs the event loop until the condition holds or the time is up; whether it holds.
bool WaitFor(const std::function<bool()>& condition, int ms = WaitMs) {
    // The condition is tested before the clock, so one that already holds returns true without
    // running an event, and one that comes true in the last round still counts.
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Handles what is pending for at most 50 ms, so the condition and the deadline are looked
        // at again soon even when events keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Runs the event loop for a while, so the player's polls come in.
void Pump(int ms) {
    // The condition never holds, so the loop runs for the whole time; the false it ends with means
    // nothing here.
    WaitFor([] { return false; }, ms);
}

// A stereo tone of the given length encoded with lame.
bool MakeTone(const std::string& target, double seconds, double frequency) {
    // The tone files lie in a sub-folder that the encoder's target needs. A folder that is already
    // there is no error, so the second and third tone can come through here too.
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    return test::encode_mp3(test::steady_tone({{seconds, frequency, 8000}}), 2, {}, target);
}

// A catalogue line of a track of that size (a file of another size is another CD's).
std::string Line(std::string cd, std::string names, std::string file, std::uintmax_t size) {
    // The time is 00:03 for each track whatever its tone's real length; the size must be the real
    // one. The caller ends names with "; ", so the file name follows as a field of its own.
    return PadText(cd, 10) + "; 00:03; " + ZeroNumber(static_cast<std::int32_t>(size), 8) + "; " +
           PadText(names, 85) + file + "\r\n";
}

// One track under its two names: the disk's, with forward slashes, and the catalogue's, with
// backslashes. The tests find rows by the second and make files by the first.
struct Tone {
    std::string file;       // below the source path
    std::string catalogued; // as the catalogue names it
    double seconds;
    double frequency;
};

// Different lengths, so each track sets the position slider's range anew, a shorter one
// after a longer one too. The first is named in other letter case, as on a catalogue made
// from a CD.
const Tone Tones[] = {{"tones/one.mp3", "TONES\\one.mp3", 3.5, 440},
                      {"tones/two.mp3", "tones\\two.mp3", 2.2, 550},
                      {"tones/three.mp3", "tones\\three.mp3", 2.8, 660}};

// Gives each test a fresh window over a catalogue of four tracks, three of which exist as files.
// Those three are put in the selection in the order of Tones, so selection row n plays Tones[n];
// the tests lean on that for titles and lengths.
class PlayerRowTest : public ::testing::Test {
protected:
    // The order matters: the tones must exist before their sizes go into the catalogue, the
    // catalogue before the window is given it, and the tracks must be loaded before they can be
    // selected.
    void SetUp() override {
        // A skip leaves SetUp here and the test body does not run, but TearDown still does, with
        // form null.
        if (!SoundServerStarted())
            GTEST_SKIP() << "pulseaudio could not start a null sink; the window plays to the "
                            "default sound output only";
        // The mouse positions used on the thumb are fixed pixels, so the scale is fixed too;
        // TearDown lifts it again.
        SetUiScale(1.0);
        for (const Tone& tone : Tones)
            ASSERT_TRUE(MakeTone(folder.file(tone.file), tone.seconds, tone.frequency))
                << "lame could not make " << tone.file;
        // Read from the encoded file, as the size of an MP3 is not known before lame has made it.
        const auto size = [&](const Tone& tone) {
            return std::filesystem::file_size(folder.file(tone.file));
        };
        // Two heading lines come before the tracks. The third track, on CD9, has an invented size
        // and no file behind it, for the test of a missing file.
        const std::string catalogue = folder.write(
            "music.lst",
            "h1\r\nh2\r\n" +
                Line("CD1", "Alpha; Tones; One; ", Tones[0].catalogued, size(Tones[0])) +
                Line("CD1", "Beta; Tones; Two; ", Tones[1].catalogued, size(Tones[1])) +
                Line("CD9", "Delta; Tones; Gone; ", "tones\\gone.mp3", 50000) +
                Line("CD2", "Gamma; Tones; Three; ", Tones[2].catalogued, size(Tones[2])));
        // The window keeps asking through dialogs for as long as it lives, so its questions are
        // recorded and answered by the script instead of waiting for a user.
        form = std::make_unique<TMainForm>(std::vector<std::string>{catalogue}, &dialogs);
        for (const ScriptedDialogs::Asked& asked : dialogs.asked)
            ASSERT_NE(asked.what, "errorBox") << "start-up failed (is libmpegdll.so built beside "
                                                 "the test?): "
                                              << asked.text;
        form->show();
        form->activateWindow();
        // The window system activates a window in its own time, and the tests that follow set and
        // read the keyboard focus, so wait for it.
        ASSERT_TRUE(WaitFor([&] { return form->isActiveWindow(); }));
        LoadCatalogue(state());
        ASSERT_EQ(state().all.count(), 4);
        // Source paths count from 1, so with a count of 1 the one in use is at index 1.
        state().settings.SourcePaths[1] = folder.path().string() + "/";
        state().settings.SourcePathCount = 1;
        // The missing track is row 2, so rows 0, 1 and 3 below are exactly the three with a file.
        // If the catalogue came in another order, this fails before a test can mislead.
        ASSERT_EQ(catalogueRow("tones\\gone.mp3"), 2);
        AddTracksToSelection(state(), {0, 1, 3}, 0);
        ASSERT_EQ(state().sel.count(), 3);
        for (int row = 0; row < 3; ++row)
            ASSERT_EQ(state().sel.song(row)->FileName.str(), Tones[row].catalogued);
        // Forgets what was asked at start-up, so a test can count its own questions from zero.
        dialogs.asked.clear();
    }
    void TearDown() override {
        // The window goes first, while the scale, the dialogs and the folder it was built with are
        // still there. After a skip there is no window and this does nothing.
        form.reset();
        SetUiScale(std::nullopt);
    }

    AppState& state() { return form->state(); }
    // Compares the name exactly as catalogued, backslashes and letter case included; -1 when no
    // row has it.
    int catalogueRow(const std::string& file) {
        for (int row = 0; row < state().all.count(); ++row)
            if (state().all.song(row)->FileName.str() == file)
                return row;
        return -1;
    }
    TMPEGPlayer& player() { return form->findChild<PlayerRow*>("PlayerRow")->player(); }
    QString title(int selRow) {
        // Built by TrackTitle from the selected song, so the tests compare which track is shown
        // and not how a title is put together.
        return QString::fromStdString(TrackTitle(*state().sel.song(selRow)));
    }
    QString playingName() const { return Part<QLineEdit>(*form, "PlayingTrackName")->text(); }

    // Play takes its track from the list with the focus, so the row and the focus are set before
    // the click. A click() from code does not move the focus itself.
    void playFromSelection(int row) {
        state().sel.setCurrentRow(row);
        Part<TTabListBox>(*form, "sel")->setFocus();
        Part<QToolButton>(*form, "BtnPlay")->click();
    }
    // The elapsed time shown has reached the given second.
    bool waitForSecond(int second) {
        // The times are zero-padded and of equal width, so comparing them as text orders them by
        // time: "00:02" >= "00:01". Asking for "at least" also accepts a poll that comes late and
        // skips the second.
        const QString text = QString::fromStdString(TimeText(second));
        return WaitFor([&] { return Part<QLabel>(*form, "PlayOfs")->text() >= text; }, WaitMs);
    }

    // The mouse pressed on the position slider's thumb and moved to a value, then let go.
    void grabThumbAt(int value) {
        // Leaves the button held, so the slider stays in the drag until releaseThumb(); a test can
        // look at the state in between.
        sendToThumb(QEvent::MouseButtonPress, ThumbGrab, Qt::LeftButton, Qt::LeftButton);
        TSlider& slider = *Part<TSlider>(*form, "PositionSlider");
        // In the slider's coordinates. The grab offset is added so that the grabbed spot of the
        // thumb, and not its edge, stays under the mouse; the next line turns the point into the
        // thumb's own coordinates, where the event is delivered.
        const QPoint target(slider.ValueToPixel(value) + ThumbGrab.x(), ThumbGrab.y());
        sendToThumb(QEvent::MouseMove, slider.Thumb()->mapFromParent(target), Qt::NoButton,
                    Qt::LeftButton);
    }
    void releaseThumb() {
        // The thumb has followed the mouse, so the pointer is again over the spot where it was
        // grabbed.
        sendToThumb(QEvent::MouseButtonRelease, ThumbGrab, Qt::LeftButton, Qt::NoButton);
    }
    // A move has no button of its own, only those held; a release names its button but no longer
    // holds it. Hence the two separate arguments.
    void sendToThumb(QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
        QWidget* thumb = Part<TSlider>(*form, "PositionSlider")->Thumb();
        // The global position is worked out from where the thumb is now, so it stays right after
        // the thumb has moved.
        QMouseEvent event(type, QPointF(at), QPointF(thumb->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        // sendEvent() delivers at once, so what the slider does about the event is done when this
        // returns.
        QApplication::sendEvent(thumb, &event);
    }
    // A point in the thumb's own coordinates, at scale 1.0.
    static constexpr QPoint ThumbGrab{4, 8};

    // Members are destroyed from the last to the first, so the window would go before the dialogs
    // it points to even without TearDown.
    TempFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

TEST_F(PlayerRowTest, PlayShowsTheFocusedSelectionTrackItsLengthAndPosition) {
    playFromSelection(0);
    EXPECT_EQ(playingName(), title(0));
    EXPECT_EQ(form->focusWidget(), Part<TTabListBox>(*form, "sel"));
    // Positions and lengths are in milliseconds: a tone of 3.5 s should give about 3500, and the
    // 100 either way leaves room for what encoding adds or cuts.
    const int length = player().StreamLength();
    EXPECT_NEAR(length, 3500, 100);
    EXPECT_EQ(Part<TSlider>(*form, "PositionSlider")->MaxValue(), length);
    // An arrow key moves a tenth of the track, 350 ms for a length of 3500.
    EXPECT_EQ(Part<TSlider>(*form, "PositionSlider")->Increment(), length / 10);
    // Both the catalogue's time and the whole seconds of the 3.5 s stream read 00:03.
    EXPECT_EQ(Part<QLabel>(*form, "PlayLen")->text(), "00:03");

    ASSERT_TRUE(waitForSecond(1));
    // No events run between the wait and this line, so the slider is read in the state in which
    // the label reached the second.
    EXPECT_GE(Part<TSlider>(*form, "PositionSlider")->Value(), 1000);
    ASSERT_TRUE(waitForSecond(2));
    EXPECT_GE(Part<TSlider>(*form, "PositionSlider")->Value(), 2000);
    EXPECT_LT(Part<TSlider>(*form, "PositionSlider")->Value(), length);
    EXPECT_EQ(playingName(), title(0));
}

TEST_F(PlayerRowTest, PauseHoldsThePositionAndLettingGoOfTheThumbSeeks) {
    playFromSelection(0);
    ASSERT_TRUE(waitForSecond(1));
    Part<QToolButton>(*form, "BtnPause")->click();
    ASSERT_TRUE(player().Paused());
    // The library's play thread takes a moment to come to rest; then polls show one position.
    Pump(1500);
    // Taken only after the pause has settled; the second wait then shows that neither the player
    // nor the slider moves on.
    const int held = player().CurrentPos();
    Pump(1500);
    EXPECT_EQ(player().CurrentPos(), held);
    EXPECT_EQ(Part<TSlider>(*form, "PositionSlider")->Value(), held);

    // Drag the thumb to three quarters of the track and let go.
    TSlider& slider = *Part<TSlider>(*form, "PositionSlider");
    // For a length of 3500 this is 2625, well past the second or so already played.
    grabThumbAt(slider.MaxValue() * 3 / 4);
    // Read back from the slider, because the value went through whole pixels and may come out a
    // little off the one asked for.
    const int sought = slider.Value();
    // The two positions must lie clearly apart, or the checks below could not tell a seek from
    // none.
    ASSERT_GT(sought, held + 200);
    Pump(1500);
    EXPECT_EQ(slider.Value(), sought) << "a poll moved the thumb under the drag";
    EXPECT_EQ(player().CurrentPos(), held) << "no seek before the thumb is let go";
    releaseThumb();
    // No events run after the release, so letting go itself must do the seek, not a later poll.
    EXPECT_EQ(player().CurrentPos(), sought);

    // The same button resumes. Playing on past the sought position, under the same title, shows
    // that the seek moved the stream and not only the thumb.
    Part<QToolButton>(*form, "BtnPause")->click();
    EXPECT_FALSE(player().Paused());
    EXPECT_TRUE(WaitFor([&] { return slider.Value() > sought; }, WaitMs));
    EXPECT_EQ(playingName(), title(0));
}

TEST_F(PlayerRowTest, KeysOnThePositionSliderSeek) {
    playFromSelection(0);
    ASSERT_TRUE(waitForSecond(1));
    // Paused, so the position cannot run on between reading it and pressing the key.
    Part<QToolButton>(*form, "BtnPause")->click();
    Pump(1500);
    TSlider& slider = *Part<TSlider>(*form, "PositionSlider");
    const int held = player().CurrentPos();
    // F6 from the selection: the sort box, the tool row, the player row; then along it.
    for (int i = 0; i < 3; ++i)
        test::PressKey(form.get(), Qt::Key_F6);
    ASSERT_EQ(form->focusWidget(), Part<QToolButton>(*form, "BtnPlay"));
    // Five steps to the right lead along the row from the play button to the slider.
    for (int i = 0; i < 5; ++i)
        test::PressKey(form.get(), Qt::Key_Right);
    ASSERT_EQ(form->focusWidget(), &slider);
    test::PressKey(form.get(), Qt::Key_Right);
    const int step = slider.Increment();
    // The key goes to the next multiple of the step, not a step on from where it stands: held 1200
    // with step 350 gives 1200 / 350 * 350 + 350 = 1400.
    EXPECT_EQ(slider.Value(), held / step * step + step);
    // Unlike a drag, a key has no letting go, so it seeks at once.
    EXPECT_EQ(player().CurrentPos(), slider.Value());
    test::PressKey(form.get(), Qt::Key_Home);
    EXPECT_EQ(player().CurrentPos(), 0);
}

TEST_F(PlayerRowTest, APlayButtonReachedByTheKeyboardPlaysTheListTheFocusCameFrom) {
    // The focus is on the button when Return is pressed, so the window must remember that the
    // selection had it before; row 1 tells its track from the first one.
    state().sel.setCurrentRow(1);
    Part<TTabListBox>(*form, "sel")->setFocus();
    for (int i = 0; i < 3; ++i)
        test::PressKey(form.get(), Qt::Key_F6);
    ASSERT_EQ(form->focusWidget(), Part<QToolButton>(*form, "BtnPlay"));
    test::PressKey(form.get(), Qt::Key_Return);
    // Waits for the title with the loop running, as the button may act on the key a moment later.
    EXPECT_TRUE(WaitFor([&] { return playingName() == title(1); }, 2000))
        << playingName().toStdString();
    EXPECT_EQ(form->focusWidget(), Part<TTabListBox>(*form, "sel"));
}

TEST_F(PlayerRowTest, NextAndPreviousStepThroughTheSelectionAndWrap) {
    // They play from the selection whichever list has the focus.
    Part<TTabListBox>(*form, "all")->setFocus();
    struct Step {
        QToolButton* button;
        int row;
    };
    // Row 2 is the last, so Next from it wraps to 0 and Previous from 0 wraps back to 2.
    const Step steps[] = {
        {Part<QToolButton>(*form, "btnNext"), 0}, // nothing played yet: the first track
        {Part<QToolButton>(*form, "btnNext"), 1}, {Part<QToolButton>(*form, "btnNext"), 2},
        {Part<QToolButton>(*form, "btnNext"), 0}, {Part<QToolButton>(*form, "btnPrev"), 2},
        {Part<QToolButton>(*form, "btnPrev"), 1}};
    for (const Step& step : steps) {
        step.button->click();
        // Checked straight after the click with no events run, so the title, row, focus and slider
        // range must all be set within the click.
        EXPECT_EQ(playingName(), title(step.row)) << step.button->objectName().toStdString();
        EXPECT_EQ(state().sel.currentRow(), step.row);
        EXPECT_EQ(form->focusWidget(), Part<TTabListBox>(*form, "sel"));
        EXPECT_EQ(Part<TSlider>(*form, "PositionSlider")->MaxValue(), player().StreamLength());
    }
    EXPECT_TRUE(waitForSecond(1));
}

TEST_F(PlayerRowTest, TwoQuickPressesOfNextGoTwoTracksOn) {
    playFromSelection(0);
    ASSERT_TRUE(waitForSecond(1));
    // Sends the mouse events themselves. Both presses arrive as plain presses, since events sent
    // this way are not joined into a double click.
    auto press = [&](QToolButton* button) {
        const QPoint middle = button->rect().center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(
                type, QPointF(middle), QPointF(button->mapToGlobal(middle)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(button, &event);
        }
    };
    press(Part<QToolButton>(*form, "btnNext"));
    // Lets polls come in while the second track is only just starting; they must not undo the step
    // or make the next one count from the first track.
    Pump(300);
    press(Part<QToolButton>(*form, "btnNext"));
    EXPECT_EQ(playingName(), title(2));
    EXPECT_EQ(state().sel.currentRow(), 2);
    // The name of the open stream shows that the player changed tracks too, not just the display.
    EXPECT_TRUE(player().StreamName().ends_with("three.mp3")) << player().StreamName();
    EXPECT_TRUE(waitForSecond(1)) << "the third track plays";
}

TEST_F(PlayerRowTest, MovingThePositionWithNothingOpenDoesNothing) {
    // The middle is worked out on each call, as the slider's range differs before a play and after
    // one.
    auto drag = [&] {
        grabThumbAt(Part<TSlider>(*form, "PositionSlider")->MaxValue() / 2);
        releaseThumb();
    };
    EXPECT_NO_THROW(drag()) << "before any play";
    playFromSelection(0);
    ASSERT_TRUE(waitForSecond(1));
    Part<QToolButton>(*form, "btnStop")->click();
    EXPECT_NO_THROW(drag()) << "after Stop";
    // SetUp cleared the list, so an error box found here came from the dragging or the play.
    for (const ScriptedDialogs::Asked& asked : dialogs.asked)
        EXPECT_NE(asked.what, "errorBox") << asked.text;
}

TEST_F(PlayerRowTest, StopKeepsTheDisplayAndNextGoesOnFromTheStoppedTrack) {
    // Row 2 is the last of the selection, so Next after the stop has to wrap to row 0.
    playFromSelection(2);
    ASSERT_TRUE(waitForSecond(1));
    // A busy machine may show a later second than the one waited for.
    const QString shown = Part<QLabel>(*form, "PlayOfs")->text();
    Part<QToolButton>(*form, "btnStop")->click();
    EXPECT_EQ(player().PlayedXTimes(), 0) << "the stream is closed";
    EXPECT_EQ(playingName(), title(2));
    EXPECT_EQ(Part<QLabel>(*form, "PlayOfs")->text(), shown);
    EXPECT_NE(Part<TSlider>(*form, "PositionSlider")->Value(), 0);

    Part<QToolButton>(*form, "btnNext")->click();
    EXPECT_EQ(playingName(), title(0));
    EXPECT_EQ(state().sel.currentRow(), 0);
    EXPECT_TRUE(waitForSecond(1));
}

TEST_F(PlayerRowTest, TheSelectionPlaysThroughToItsEndAndClearsTheDisplay) {
    struct Start {
        QString name;
        int maximum, length;
    };
    std::vector<Start> starts;
    // Notes the slider's range and the stream's length at the moment the title changes, so both
    // must already belong to the new track by then.
    QObject::connect(Part<QLineEdit>(*form, "PlayingTrackName"), &QLineEdit::textChanged,
                     [&](const QString& text) {
                         starts.push_back({text, Part<TSlider>(*form, "PositionSlider")->MaxValue(),
                                           player().StreamLength()});
                     });
    playFromSelection(0);
    // Four changes: a title for each of the three tracks and an empty one at the end. The tracks
    // last 8.5 s together, far less than the limit.
    ASSERT_TRUE(WaitFor([&] { return starts.size() == 4; }, 3 * WaitMs));

    const QString expected[] = {title(0), title(1), title(2), ""};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(starts[i].name, expected[i]) << i;
    // Only the first three starts have a track; the fourth is the cleared display.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(starts[i].maximum, starts[i].length) << i;
    // The current row stays on the last track though the display is cleared.
    EXPECT_EQ(state().sel.currentRow(), 2);
    EXPECT_EQ(Part<TSlider>(*form, "PositionSlider")->Value(), 0);
    EXPECT_EQ(Part<QLabel>(*form, "PlayOfs")->text(), "00:00");
    EXPECT_EQ(Part<QLabel>(*form, "PlayLen")->text(), "00:00");
}

TEST_F(PlayerRowTest, AMissingFileAsksForItsCdAndCancelLeavesThePlayingTrack) {
    playFromSelection(0);
    // With the focus moved to the catalogue, Play takes the missing track there while the first
    // one goes on playing.
    Part<TTabListBox>(*form, "all")->setFocus();
    state().all.setCurrentRow(catalogueRow("tones\\gone.mp3"));
    // Retry finds the file still missing and asks once more; Cancel then ends it. Without the
    // second answer the script would have nothing for the repeated question.
    dialogs.answers = {ResultRetry, ResultCancel};
    Part<QToolButton>(*form, "BtnPlay")->click();

    ASSERT_EQ(dialogs.asked.size(), 2u) << "asked again after Retry";
    // Both questions must be alike: the same text, the same two buttons, and Retry focused each
    // time.
    for (const ScriptedDialogs::Asked& asked : dialogs.asked) {
        EXPECT_EQ(asked.what, "messageDialog");
        EXPECT_EQ(asked.text, "tones\\gone.mp3 (cd CD9) not found.");
        EXPECT_EQ(asked.kind, int(DialogKind::Error));
        EXPECT_EQ(asked.buttons, ButtonBit(DialogButton::Retry) | ButtonBit(DialogButton::Cancel));
        EXPECT_EQ(asked.focus, int(DialogButton::Retry));
    }
    EXPECT_EQ(playingName(), title(0));
    EXPECT_TRUE(waitForSecond(1)) << "the track in the player plays on";
}

} // namespace
} // namespace kavro
