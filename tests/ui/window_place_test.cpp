#include "scripted_dialogs.h"
#include "ui/dialogs/edit_track.h"
#include "ui/dialogs/splash_screen.h"
#include "ui/main/main_form.h"
#include "ui/ui_scale.h"
#include "ui/window_place.h"

#include "modal_driver.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace kavro {
namespace {

// How far the middle of a window lies from the middle of the screen. A window is placed before
// it is shown, when its frame is not known yet, so a frame may put it a few pixels off.
int OffCentre(const QWidget& window) {
    const QPoint off = window.frameGeometry().center() -
                       QGuiApplication::primaryScreen()->availableGeometry().center();
    return off.manhattanLength();
}
constexpr int FrameAllowance = 6;

class WindowPlaceTest : public testing::Test {
protected:
    // Small enough that every window fits the test screen.
    WindowPlaceTest() { SetUiScale(0.5); }
    ~WindowPlaceTest() override { SetUiScale(std::nullopt); }

    ScriptedDialogs dialogs;
};

TEST_F(WindowPlaceTest, MainWindowOpensCentred) {
    TMainForm form({}, &dialogs);
    form.show();
    EXPECT_LE(OffCentre(form), FrameAllowance);
}

TEST_F(WindowPlaceTest, EditDialogOpensCentredOnTheScreenNotOnTheWindow) {
    TMainForm form({}, &dialogs);
    form.move(0, 0);
    form.show();
    int off = -1;
    test::WhenModal<TEditTrack>([&](TEditTrack* dialog) {
        off = OffCentre(*dialog);
        dialog->reject();
    });
    std::string artist = "A", album = "B", track = "C";
    EditTrackDialog(&form, "F.MP3", artist, album, track);
    ASSERT_GE(off, 0);
    EXPECT_LE(off, FrameAllowance);
}

TEST_F(WindowPlaceTest, SplashOpensCentredOnTheScreenNotOnTheWindow) {
    TMainForm form({}, &dialogs);
    form.move(0, 0);
    form.show();
    TSplashScreen splash(&form);
    splash.show();
    EXPECT_LE(OffCentre(splash), FrameAllowance);
}

TEST_F(WindowPlaceTest, WindowLargerThanTheScreenKeepsItsTitleOnIt) {
    QWidget window;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    window.resize(area.width() + 100, area.height() / 2);
    CentreOnScreen(window);
    EXPECT_EQ(window.pos().x(), area.x());
    EXPECT_EQ(window.pos().y(), area.y() + area.height() / 2 - window.height() / 2);
}

} // namespace
} // namespace kavro
