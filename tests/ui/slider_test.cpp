/*
 * Exercises a TSlider through its setters, through mouse, key and timer events sent straight to
 * its widgets, and through its accessibility interface, then checks values, pixel positions,
 * rendered pixels and the order of its signals. Tests that need a shown window build a Host, which
 * owns the window and logs the slider's signals as text in one list; tests of plain properties use
 * a bare TSlider. Events go through sendEvent, which returns after the handlers have run, so a
 * check can follow at once. A drag must run as press, moves and release, because the moves count
 * only after a left press on the thumb.
 */
#include "ui/controls/slider.h"
#include "ui/controls/slider_thumb.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kavro {
namespace {

// A shown window holding one slider at its place, as the player row holds its two.
struct Host {
    // Sets the slider up fully before the window is shown and the signals are connected, so a test
    // starts with a laid-out slider and an empty log.
    explicit Host(QSize size, int increment = 10, TSliderOrientation orientation = soHorizontal) {
        slider = new TSlider(&window);
        slider->SetOrientation(orientation);
        slider->SetIncrement(increment);
        // A new slider has StrongFocus, which includes tab focus, and activating a window can hand
        // the focus to such a child. With click focus the slider starts unfocused, which the focus
        // tests rely on.
        slider->setFocusPolicy(Qt::ClickFocus);
        slider->setGeometry(QRect(QPoint(0, 0), size));
        window.resize(size + QSize(20, 20));
        window.show();
        window.activateWindow();
        // A widget gets the keyboard focus only while its window is active, and activation arrives
        // through the event loop. The limit of ten rounds keeps a platform that never activates
        // the window from hanging the tests.
        for (int i = 0; i < 10 && !window.isActiveWindow(); ++i)
            QApplication::processEvents();
        // The value is read inside the handler, so each entry holds the value at the moment of the
        // signal. All three signals write to the same list, which lets tests compare their order
        // as well as their number.
        QObject::connect(slider, &TSlider::OnChange,
                         [this] { events.push_back("change " + std::to_string(slider->Value())); });
        QObject::connect(slider, &TSlider::OnStopTracking,
                         [this] { events.push_back("stop " + std::to_string(slider->Value())); });
        QObject::connect(slider, &TSlider::OnStepped, [this] {
            events.push_back("stepped " + std::to_string(slider->Value()));
        });
    }

    // Parent of the slider and therefore its owner: the slider is deleted with the window and must
    // not be deleted separately.
    QWidget window;
    TSlider* slider;
    std::vector<std::string> events;
};

// With 6 pixels kept free at either end, these widths leave rulers of 131 and 61 pixels. A thumb 9
// pixels wide can then travel 122 and 52 pixels, the numbers behind most expected positions below.
const QSize PositionSize{143, 33};
const QSize VolumeSize{73, 33};

void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    // The global position is worked out from the target's real place, so local and global
    // coordinates agree whichever of them a handler reads.
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses the thumb at `grab` (thumb coordinates) and moves the pointer so the thumb's left (or
// top) would come to `pixel`.
void PressThumb(TSlider& slider, QPoint grab, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(slider.Thumb(), QEvent::MouseButtonPress, grab, button, button);
}

// The slider must already have had its press. Pixels are slider coordinates, so 67 with a grab of
// 4 puts the pointer at 71; the 20 across the travel direction is a point within the thumb's
// depth.
void DragThumbTo(TSlider& slider, QPoint grab, int pixel) {
    const QPoint inSlider = slider.Orientation() == soHorizontal ? QPoint(pixel + grab.x(), 20)
                                                                 : QPoint(20, pixel + grab.y());
    // The event goes to the thumb, which moves during a drag, so the position is converted from
    // its current place on each call. The same pixel therefore gives other local coordinates once
    // the thumb has moved.
    SendMouse(slider.Thumb(), QEvent::MouseMove, slider.Thumb()->mapFromParent(inSlider),
              Qt::NoButton, Qt::LeftButton);
}

void ReleaseThumb(TSlider& slider, QPoint grab) {
    SendMouse(slider.Thumb(), QEvent::MouseButtonRelease, grab, Qt::LeftButton, Qt::NoButton);
}

// Finds the timer by its object name, so renaming it in the slider makes this return null.
QTimer* StepTimer(TSlider& slider) {
    return slider.findChild<QTimer*>("stepTimer");
}

// Delivers one tick of the step timer as the event loop would.
void TickStepTimer(TSlider& slider) {
    QTimer* timer = StepTimer(slider);
    // A failed ASSERT leaves only this helper, and the calling test runs on. Since the timer must
    // be active, every call also checks that stepping has not been stopped.
    ASSERT_TRUE(timer && timer->isActive());
    // QTimer reacts to a timer event carrying its own id by emitting timeout, so a step happens
    // without waiting for the interval.
    QTimerEvent tick(timer->timerId());
    QApplication::sendEvent(timer, &tick);
}

// Qt passes an ignored key on to the parent, here a plain QWidget that ignores it too. The event
// therefore ends up accepted only if the slider itself used the key.
void SendKey(TSlider& slider, int key, Qt::KeyboardModifiers modifiers, bool* accepted) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&slider, &event);
    *accepted = event.isAccepted();
}

// What the widget draws itself, with its thumb, on white.
QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // DrawWindowBackground is left out of the flags, so the white fill stays wherever nothing is
    // painted and black pixels can be told from the background.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Matches only fully opaque, pure black, so a blended or grey pixel does not count as part of a
// tick or frame.
bool IsBlack(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

// Both ends are included, which suits QRect::left() and right(). They must lie inside the image.
std::vector<int> BlackColumnsInRow(const QImage& image, int y, int fromX, int toX) {
    std::vector<int> columns;
    for (int x = fromX; x <= toX; ++x)
        if (IsBlack(image, x, y))
            columns.push_back(x);
    return columns;
}

// Measures a tick's length from its top row downwards. The result is 0 if the first pixel is not
// black, and the run ends at the image's bottom edge at the latest.
int BlackRunDown(const QImage& image, int x, int y) {
    int length = 0;
    while (y + length < image.height() && IsBlack(image, x, y + length))
        ++length;
    return length;
}

TEST(SliderTest, NewSliderHasItsDefaults) {
    TSlider slider;
    EXPECT_EQ(slider.size(), QSize(140, 40));
    EXPECT_EQ(slider.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(slider.EdgeSize(), 2);
    EXPECT_EQ(slider.NumThumbStates(), 2);
    EXPECT_EQ(slider.Orientation(), soHorizontal);
    EXPECT_EQ(slider.Options(), soShowFocus | soShowPoints | soSmooth);
    EXPECT_EQ(slider.Increment(), 10);
    EXPECT_EQ(slider.MinValue(), 0);
    EXPECT_EQ(slider.MaxValue(), 100);
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_EQ(slider.UserImages(), 0);
    EXPECT_EQ(slider.ImageHThumb().size(), QSize(18, 17));
    EXPECT_EQ(slider.ImageHRuler().size(), QSize(10, 10));
    EXPECT_EQ(slider.ImageVThumb().size(), QSize(34, 9));
    EXPECT_EQ(slider.ImageVRuler().size(), QSize(8, 10));
    // The thumb picture holds its states side by side, so 18 pixels shared by 2 states make a
    // thumb 9 wide.
    EXPECT_EQ(slider.Thumb()->size(), QSize(9, 17));
    EXPECT_EQ(slider.Thumb()->cursor().shape(), Qt::PointingHandCursor);
}

struct LayoutCase {
    const char* name;
    QSize size;
    TSliderOrientation orientation;
    QRect ruler; // place and size of the built ruler
    QPoint thumb;
    int travel;
    int tickStart; // top (horizontal) or left (vertical) of the tick marks
};

class SliderLayoutTest : public testing::TestWithParam<LayoutCase> {};

// Lengths follow from the size: 143 less 6 at either end gives a ruler of 131, and less the
// thumb's 9 a travel of 122. At a width of 18 the ruler is 6, shorter than the thumb, and the
// travel is held at 0 instead of going to -3.
TEST_P(SliderLayoutTest, PlacesRulerThumbAndTicks) {
    const LayoutCase& c = GetParam();
    Host host(c.size, 10, c.orientation);
    const TSlider& slider = *host.slider;
    EXPECT_EQ(QRect(slider.RulerPos(), slider.Ruler().size()), c.ruler);
    EXPECT_EQ(slider.Thumb()->pos(), c.thumb);
    EXPECT_EQ(slider.Travel(), c.travel);
    if (c.orientation == soHorizontal)
        EXPECT_EQ(slider.TickRect().top(), c.tickStart);
    else
        EXPECT_EQ(slider.TickRect().left(), c.tickStart);
}

INSTANTIATE_TEST_SUITE_P(
    PlayerRowAndVertical, SliderLayoutTest,
    testing::Values(
        LayoutCase{"position", PositionSize, soHorizontal, {6, 9, 131, 10}, {6, 6}, 122, 24},
        LayoutCase{"volume", VolumeSize, soHorizontal, {6, 9, 61, 10}, {6, 6}, 52, 24},
        // Value 0 sits at the bottom of a vertical slider.
        LayoutCase{"vertical", {33, 143}, soVertical, {10, 6, 8, 131}, {6, 128}, 122, 24},
        LayoutCase{
            "too small for the thumb", {18, 33}, soHorizontal, {6, 9, 6, 10}, {6, 6}, 0, 24}),
    [](const auto& info) {
        // Test names may contain only letters, digits and underscores, so the spaces in the case
        // names have to be replaced.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(SliderTest, ConvertsBetweenValuesAndPixels) {
    Host host(PositionSize);
    TSlider& slider = *host.slider;
    struct Case {
        int value;
        int pixel;
    };
    // Travel 122 over 0..100: 25 and 75 fall on halves and go to the even neighbour.
    for (const Case c : {Case{0, 6}, Case{50, 67}, Case{100, 128}, Case{25, 36}, Case{75, 98}}) {
        // The pixel is 6 + value * 122 / 100. For 25 that is 30.5, rounded to 30, giving 36; for
        // 75 it is 91.5, rounded to 92, giving 98. Going back, 30 * 100 / 122 is 24.6, which
        // rounds to 25 again.
        EXPECT_EQ(slider.ValueToPixel(c.value), c.pixel) << c.value;
        EXPECT_EQ(slider.PixelToValue(c.pixel), c.value) << c.pixel;
    }
    slider.SetOptions(soShowPoints);
    // Pixel 80 is 74 into the travel, and 74 * 100 / 122 rounds to 61. Without soSmooth that is
    // cut down to the multiple of 10 below it.
    EXPECT_EQ(slider.PixelToValue(80), 60) << "61 without smoothing falls to a step";
}

TEST(SliderTest, VerticalValuesGrowUpwards) {
    Host host({33, 143}, 10, soVertical);
    TSlider& slider = *host.slider;
    // The vertical scale is mirrored: the maximum has the smallest y, 6, and value 0 the largest,
    // 6 + 122 = 128.
    EXPECT_EQ(slider.ValueToPixel(100), 6);
    EXPECT_EQ(slider.ValueToPixel(50), 67);
    EXPECT_EQ(slider.PixelToValue(128), 0);
    slider.SetValue(100);
    EXPECT_EQ(slider.Thumb()->y(), 6);
}

// A ruler picture whose columns (or rows) have distinct colours, to see where each one lands.
QImage StripedRuler(TSliderOrientation orientation) {
    QImage picture(orientation == soHorizontal ? QSize(10, 10) : QSize(8, 10),
                   QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(10 * (orientation == soHorizontal ? x : y), 0, 200));
    return picture;
}

// Reads one line along the built ruler and returns, for each pixel, which column or row of the
// striped picture it came from. For other pictures the numbers are merely a fingerprint to
// compare.
std::vector<int> RulerStripes(const TSlider& slider) {
    std::vector<int> stripes;
    const QImage& ruler = slider.Ruler();
    const int length = slider.Orientation() == soHorizontal ? ruler.width() : ruler.height();
    for (int i = 0; i < length; ++i) {
        const QPoint at = slider.Orientation() == soHorizontal ? QPoint(i, 0) : QPoint(0, i);
        stripes.push_back(qRed(ruler.pixel(at)) / 10);
    }
    return stripes;
}

TEST(SliderTest, BuildRulerKeepsTheEndsAndRepeatsTheMiddle) {
    for (const TSliderOrientation orientation : {soHorizontal, soVertical}) {
        const bool horizontal = orientation == soHorizontal;
        // A length of 32 leaves a ruler of 20, which is no whole number of repeats: the two ends
        // take 4, and the remaining 16 cannot be filled by middles of 6. The order in which the
        // parts overlap thus becomes visible.
        Host host(horizontal ? QSize(32, 33) : QSize(33, 32), 10, orientation);
        TSlider& slider = *host.slider;
        if (horizontal)
            slider.SetImageHRuler(StripedRuler(orientation));
        else
            slider.SetImageVRuler(StripedRuler(orientation));
        // Each of the pictures has its own bit, set while a user's picture is in place and cleared
        // when a null image is given.
        EXPECT_EQ(slider.UserImages(), horizontal ? 0b0010 : 0b1000);
        // 20 pixels: the first 8 of the picture, its middle 2..7 once more, then its last 6.
        EXPECT_EQ(RulerStripes(slider),
                  (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 8, 9}));

        // This leaves a ruler of 7, while two ends of 2 and a middle of 6 need 10.
        slider.resize(horizontal ? QSize(19, 33) : QSize(33, 19));
        EXPECT_EQ(RulerStripes(slider), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}))
            << "a ruler shorter than two ends and a middle shows the picture's start";

        // Growing again must bring back stripes 8 and 9, which the short ruler had lost, so the
        // ruler has to be rebuilt from the picture and not from its last state.
        slider.resize(horizontal ? QSize(143, 33) : QSize(33, 143));
        const std::vector<int> stripes = RulerStripes(slider);
        ASSERT_EQ(stripes.size(), 131u);
        EXPECT_EQ((std::vector<int>(stripes.begin(), stripes.begin() + 2)),
                  (std::vector<int>{0, 1}));
        EXPECT_EQ((std::vector<int>(stripes.end() - 2, stripes.end())), (std::vector<int>{8, 9}));

        if (horizontal)
            slider.SetImageHRuler(QImage());
        else
            slider.SetImageVRuler(QImage());
        EXPECT_EQ(slider.UserImages(), 0);
        EXPECT_EQ(RulerStripes(slider).size(), 131u);
        EXPECT_NE(RulerStripes(slider), stripes) << "the built-in picture is back";
    }
}

TEST(SliderTest, EdgeSizeMustLeaveAMiddle) {
    TSlider slider;
    // A refused size leaves the old one in place; it is not clamped. The ruler picture is 10 long,
    // so 4 is the largest edge that still leaves a middle, of 2 pixels.
    slider.SetEdgeSize(5); // twice 5 is the whole ruler picture
    EXPECT_EQ(slider.EdgeSize(), 2);
    slider.SetEdgeSize(-1);
    EXPECT_EQ(slider.EdgeSize(), 2);
    slider.SetEdgeSize(4);
    EXPECT_EQ(slider.EdgeSize(), 4);
}

QImage RenderThumb(TSliderThumb& thumb) {
    QImage image(thumb.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Empty flags leave out the window background, so pixels the thumb does not paint keep alpha 0
    // and transparency can be checked.
    thumb.render(&image, QPoint(), QRegion(), {});
    return image;
}

TEST(SliderTest, ThumbShowsItsStateWithOliveTransparent) {
    TSlider slider;
    QImage picture(18, 17, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The left half is the normal state in red and the right half the pressed one in blue. Each
    // half gets one olive pixel in its own top left corner, so transparency is tested for both
    // states.
    for (int y = 0; y < 17; ++y)
        for (int x = 9; x < 18; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    picture.setPixel(0, 0, qRgb(128, 128, 0));
    picture.setPixel(9, 0, qRgb(128, 128, 0));
    slider.SetImageHThumb(picture);
    EXPECT_EQ(slider.UserImages(), 0b0001);

    TSliderThumb& thumb = *slider.Thumb();
    QImage normal = RenderThumb(thumb);
    EXPECT_EQ(normal.size(), QSize(9, 17));
    EXPECT_EQ(normal.pixel(4, 8), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(normal.pixel(0, 0)), 0);

    thumb.SetPressed(true);
    const QImage pressed = RenderThumb(thumb);
    EXPECT_EQ(pressed.pixel(4, 8), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(pressed.pixel(0, 0)), 0);

    // The thumb is still pressed here. With a single state there is no second part to switch to,
    // so the thumb widens to 18 pixels and shows the whole picture.
    slider.SetNumThumbStates(1);
    const QImage whole = RenderThumb(thumb);
    EXPECT_EQ(whole.size(), QSize(18, 17));
    EXPECT_EQ(whole.pixel(4, 8), qRgb(255, 0, 0));
    EXPECT_EQ(whole.pixel(13, 8), qRgb(0, 0, 255));
}

TEST(SliderTest, BuiltInThumbIsAnArrowWithATransparentBackground) {
    TSlider slider;
    const QImage normal = RenderThumb(*slider.Thumb());
    EXPECT_EQ(qAlpha(normal.pixel(4, 0)), 255);
    EXPECT_EQ(qAlpha(normal.pixel(4, 16)), 255) << "the tip";
    EXPECT_EQ(qAlpha(normal.pixel(0, 16)), 0) << "beside the tip";
    slider.Thumb()->SetPressed(true);
    EXPECT_NE(RenderThumb(*slider.Thumb()), normal);
}

TEST(SliderTest, DraggingTheThumbReportsValuesThenTheEnd) {
    Host host(PositionSize);
    TSlider& slider = *host.slider;
    const QPoint grab(4, 8);
    PressThumb(slider, grab);
    EXPECT_TRUE(slider.Tracking());
    EXPECT_TRUE(slider.Thumb()->Pressed());
    // The press went to the thumb, yet the focus has to land on the slider, which handles the
    // keys.
    EXPECT_TRUE(slider.hasFocus());

    DragThumbTo(slider, grab, 67);
    EXPECT_EQ(slider.Thumb()->x(), 67);
    EXPECT_EQ(slider.Value(), 50);
    DragThumbTo(slider, grab, 67); // no change, no report
    // Far past the end, the thumb stops at 6 + 122 = 128. The log then shows one change for each
    // new value and the stop last, with no "stepped" entry for a drag.
    DragThumbTo(slider, grab, 500);
    EXPECT_EQ(slider.Thumb()->x(), 128);
    ReleaseThumb(slider, grab);

    EXPECT_FALSE(slider.Tracking());
    EXPECT_FALSE(slider.Thumb()->Pressed());
    EXPECT_EQ(host.events, (std::vector<std::string>{"change 50", "change 100", "stop 100"}));
}

TEST(SliderTest, SmoothDraggingGivesAValueForEveryPixel) {
    Host host(PositionSize);
    TSlider& slider = *host.slider;
    const QPoint grab(2, 3);
    PressThumb(slider, grab);
    for (int pixel = 0; pixel < 140; ++pixel) {
        DragThumbTo(slider, grab, pixel);
        const int expected = std::clamp(pixel, 6, 128);
        // There are 123 thumb places but only 101 values, so some neighbouring pixels share a
        // value. The thumb must stay at the pointer's pixel; placing it by ValueToPixel would make
        // it jump.
        ASSERT_EQ(slider.Thumb()->x(), expected) << pixel;
        ASSERT_EQ(slider.Value(), slider.PixelToValue(expected)) << pixel;
    }
    ReleaseThumb(slider, grab);
}

TEST(SliderTest, SteppedDraggingStopsOnlyAtMultiplesOfTheIncrement) {
    Host host(PositionSize);
    TSlider& slider = *host.slider;
    slider.SetOptions(soShowFocus | soShowPoints);
    const QPoint grab(4, 8);
    PressThumb(slider, grab);
    std::vector<int> values;
    for (int pixel = 0; pixel < 140; ++pixel) {
        DragThumbTo(slider, grab, pixel);
        ASSERT_EQ(slider.Value() % 10, 0) << pixel;
        // Without soSmooth the thumb rests only at the place of a step, unlike in smooth dragging,
        // where it follows the pointer.
        ASSERT_EQ(slider.Thumb()->x(), slider.ValueToPixel(slider.Value())) << pixel;
        // Records a value only when it differs from the one before. The pointer moves steadily
        // right, so a skipped step or a jump back would show in the list.
        if (values.empty() || values.back() != slider.Value())
            values.push_back(slider.Value());
    }
    ReleaseThumb(slider, grab);
    EXPECT_EQ(values, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST(SliderTest, DraggingAVerticalThumbUpRaisesTheValue) {
    Host host({33, 143}, 10, soVertical);
    TSlider& slider = *host.slider;
    const QPoint grab(8, 4);
    PressThumb(slider, grab);
    DragThumbTo(slider, grab, 67);
    EXPECT_EQ(slider.Value(), 50);
    // Pixel 0 lies above the travel, so the thumb is held at 6, the place of the maximum.
    DragThumbTo(slider, grab, 0);
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_EQ(slider.Thumb()->y(), 6);
    ReleaseThumb(slider, grab);
}

TEST(SliderTest, OtherButtonsOnTheThumbOnlyTakeTheFocus) {
    Host host(PositionSize);
    TSlider& slider = *host.slider;
    ASSERT_FALSE(slider.hasFocus());
    PressThumb(slider, {4, 8}, Qt::RightButton);
    EXPECT_TRUE(slider.hasFocus());
    EXPECT_FALSE(slider.Tracking());
    // This move claims that the left button is held. It still must not drag, because no left press
    // started the tracking.
    DragThumbTo(slider, {4, 8}, 67);
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_TRUE(host.events.empty());
}

// Sends the press to the slider itself in slider coordinates, so the point must lie beside the
// thumb to stand for a real click on the ruler.
void PressRuler(TSlider& slider, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(&slider, QEvent::MouseButtonPress, at, button, button);
}

TEST(SliderTest, HoldingTheButtonBesideTheThumbStepsUntilTheThumbReachesThePointer) {
    Host host(PositionSize);
    TSlider& slider = *host.slider;
    slider.SetValue(50); // thumb over pixels 67..75
    // Drops the "change 50" from the set-up, so the log compared at the end holds only the steps.
    host.events.clear();

    PressRuler(slider, {20, 12});
    EXPECT_EQ(slider.Value(), 40) << "the first step comes at once";
    EXPECT_TRUE(slider.hasFocus());
    ASSERT_TRUE(StepTimer(slider)->isActive());
    EXPECT_EQ(StepTimer(slider)->interval(), 400);

    TickStepTimer(slider);
    TickStepTimer(slider);
    TickStepTimer(slider);
    // Three ticks lead from 40 to 10. The thumb then covers pixels 18 to 26, which includes the
    // pointer at 20, so the next tick changes nothing although the timer keeps running.
    EXPECT_EQ(slider.Value(), 10);
    EXPECT_EQ(slider.Thumb()->x(), 18) << "now under the pointer";
    TickStepTimer(slider);
    EXPECT_EQ(slider.Value(), 10);

    // Pixel 5 is left of the thumb, so stepping goes on in the same direction during the same
    // press.
    SendMouse(&slider, QEvent::MouseMove, {5, 12}, Qt::NoButton, Qt::LeftButton);
    TickStepTimer(slider);
    EXPECT_EQ(slider.Value(), 0) << "resumes once the pointer is beyond the thumb again";

    SendMouse(&slider, QEvent::MouseButtonRelease, {5, 12}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(StepTimer(slider)->isActive());
    // Stepping with the mouse reports changes only: neither "stop" nor "stepped" appears, in
    // contrast to dragging and to the keys.
    EXPECT_EQ(host.events, (std::vector<std::string>{"change 40", "change 30", "change 20",
                                                     "change 10", "change 0"}));
}

TEST(SliderTest, HoldingTheButtonRightOfTheThumbStepsUp) {
    Host host(VolumeSize, 20);
    TSlider& slider = *host.slider;
    slider.SetValue(30);
    PressRuler(slider, {60, 12});
    // With an increment of 20, 30 is cut to 20 and then raised to 40. Adding the increment
    // directly would give 50 and leave the value off the steps for good.
    EXPECT_EQ(slider.Value(), 40) << "30 is first cut down to a step";
    TickStepTimer(slider);
    EXPECT_EQ(slider.Value(), 60);
    SendMouse(&slider, QEvent::MouseButtonRelease, {60, 12}, Qt::LeftButton, Qt::NoButton);
}

TEST(SliderTest, OnlyASingleLeftPressSteps) {
    Host host(PositionSize);
    TSlider& slider = *host.slider;
    slider.SetValue(50);
    PressRuler(slider, {20, 12}, Qt::RightButton);
    // Qt sends a double click in place of the second press, and QWidget's own handler treats it as
    // a press. The slider must handle it itself, or a quick second click would step.
    SendMouse(&slider, QEvent::MouseButtonDblClick, {20, 12}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(slider.Value(), 50);
    EXPECT_FALSE(StepTimer(slider)->isActive());
}

struct KeyCase {
    TSliderOrientation orientation;
    int key;
    Qt::KeyboardModifiers modifiers;
    // The start of 55 is no multiple of 10 and is cut to 50 before the step, so up gives 60 but
    // down gives 40, not 50.
    int expected; // from 55
    bool used;
};

TEST(SliderTest, KeysStepAndJumpToTheEnds) {
    // Arrow keys work only along the slider's own direction, while Home and End work in both. The
    // keypad modifier is tolerated, since Qt sets it for keys on the numeric pad; Shift and
    // Control leave the key unused.
    const KeyCase cases[] = {
        {soHorizontal, Qt::Key_Left, Qt::NoModifier, 40, true},
        {soHorizontal, Qt::Key_Right, Qt::NoModifier, 60, true},
        {soHorizontal, Qt::Key_Home, Qt::NoModifier, 0, true},
        {soHorizontal, Qt::Key_End, Qt::NoModifier, 100, true},
        {soHorizontal, Qt::Key_Right, Qt::KeypadModifier, 60, true},
        {soHorizontal, Qt::Key_Up, Qt::NoModifier, 55, false},
        {soHorizontal, Qt::Key_Right, Qt::ShiftModifier, 55, false},
        {soHorizontal, Qt::Key_End, Qt::ControlModifier, 55, false},
        {soVertical, Qt::Key_Up, Qt::NoModifier, 60, true},
        {soVertical, Qt::Key_Down, Qt::NoModifier, 40, true},
        {soVertical, Qt::Key_Left, Qt::NoModifier, 55, false},
        {soVertical, Qt::Key_Home, Qt::NoModifier, 0, true},
    };
    for (const KeyCase& c : cases) {
        Host host(c.orientation == soHorizontal ? PositionSize : QSize(33, 143), 10, c.orientation);
        TSlider& slider = *host.slider;
        slider.SetValue(55);
        host.events.clear();
        bool accepted = false;
        SendKey(slider, c.key, c.modifiers, &accepted);
        EXPECT_EQ(slider.Value(), c.expected) << c.key;
        EXPECT_EQ(accepted, c.used) << c.key;
        const std::string value = std::to_string(c.expected);
        // A used key reports the change first and "stepped" after it, both with the new value. An
        // unused key must report nothing.
        const std::vector<std::string> expected =
            c.used ? std::vector<std::string>{"change " + value, "stepped " + value}
                   : std::vector<std::string>{};
        EXPECT_EQ(host.events, expected) << c.key;
    }
}

TEST(SliderTest, ValueStaysInRangeAndReportsOnlyChanges) {
    Host host(PositionSize);
    TSlider& slider = *host.slider;
    slider.SetValue(150);
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_EQ(slider.Thumb()->x(), 128);
    // The value is already 100 after clamping, so this call adds no entry to the log.
    slider.SetValue(100);
    slider.SetValue(-5);
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_EQ(host.events, (std::vector<std::string>{"change 100", "change 0"}));
}

TEST(SliderTest, BoundsKeepAtLeastOneIncrementBetweenThem) {
    TSlider slider;
    // A bound closer than one increment to the other is refused, not adjusted: 5 - 0 and 100 - 95
    // are both under 10. A distance of exactly 10 is accepted.
    slider.SetMaxValue(5);
    EXPECT_EQ(slider.MaxValue(), 100);
    slider.SetMinValue(95);
    EXPECT_EQ(slider.MinValue(), 0);
    slider.SetMaxValue(10);
    EXPECT_EQ(slider.MaxValue(), 10);
    slider.SetMinValue(-20);
    EXPECT_EQ(slider.MinValue(), -20);
    slider.SetIncrement(0);
    EXPECT_EQ(slider.Increment(), 10);
}

TEST(SliderTest, NewBoundsWaitForTheNextValue) {
    Host host(PositionSize);
    TSlider& slider = *host.slider;
    slider.SetValue(80);
    // Changing a bound does not clamp the current value, so Value() can lie outside the range
    // until the value is set again.
    slider.SetMaxValue(40);
    EXPECT_EQ(slider.Value(), 80);
    slider.SetIncrement(4); // sets the value again
    EXPECT_EQ(slider.Value(), 40);
    EXPECT_EQ(slider.Thumb()->x(), 128);
}

TEST(SliderTest, IncrementSnapsTheThumbWithoutSmoothing) {
    Host host(PositionSize);
    TSlider& slider = *host.slider;
    slider.SetOptions(soShowPoints);
    slider.SetValue(55);
    EXPECT_EQ(slider.Thumb()->x(), slider.ValueToPixel(50));
    slider.SetIncrement(25);
    EXPECT_EQ(slider.Thumb()->x(), slider.ValueToPixel(50));
    // 55 is nearer to 60 than to 40, so this case shows that the thumb goes to the step below and
    // not to the nearest one.
    slider.SetIncrement(20);
    EXPECT_EQ(slider.Thumb()->x(), slider.ValueToPixel(40));
    EXPECT_EQ(slider.Value(), 55) << "the value itself is not snapped";
}

struct TickCase {
    const char* name;
    QSize size;
    int increment;
    std::vector<int> columns;
};

TEST(SliderTest, DrawsTickMarksUnderTheRuler) {
    const std::vector<TickCase> cases = {
        {"volume", VolumeSize, 20, {10, 20, 31, 41, 52, 62}},
        {"position", PositionSize, 10, {10, 22, 34, 47, 59, 71, 83, 95, 108, 120, 132}},
    };
    for (const TickCase& c : cases) {
        Host host(c.size, c.increment);
        const QImage image = Render(*host.slider);
        const QRect ticks = host.slider->TickRect();
        // Ticks stand under the middle of the thumb, 4 pixels right of its left edge. On the
        // volume slider value 40 is at 6 + 20.8, rounded to 27, so its tick is in column 31.
        EXPECT_EQ(BlackColumnsInRow(image, 24, ticks.left(), ticks.right()), c.columns) << c.name;
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            const bool end = i == 0 || i + 1 == c.columns.size();
            // The first and last ticks are one pixel longer than those between them, and row 28
            // below must stay empty.
            EXPECT_EQ(BlackRunDown(image, c.columns[i], 24), end ? 4 : 3) << c.name << " " << i;
        }
        EXPECT_TRUE(BlackColumnsInRow(image, 28, ticks.left(), ticks.right()).empty());
    }
}

TEST(SliderTest, CrowdedTicksAreThinnedOut) {
    // One value takes 1.22 pixels. Every 3rd would leave gaps of 3.66, at times only 2 free
    // pixels; every 4th gives 4.88, and 100 / 4 + 1 makes 26 ticks.
    Host host(PositionSize, 1);
    const QImage image = Render(*host.slider);
    const QRect ticks = host.slider->TickRect();
    // Every 4th value is the first spacing that leaves 3 free pixels between ticks.
    EXPECT_EQ(BlackColumnsInRow(image, 24, ticks.left(), ticks.right()).size(), 26u);
}

TEST(SliderTest, DrawPointsHandlerReplacesTheTicks) {
    Host host(VolumeSize, 20);
    int calls = 0;
    host.slider->SetOnDrawPoints([&](QPainter& painter) {
        ++calls;
        // Called from within the handler, DrawPoints must draw the ticks itself and not call the
        // handler again, or the painting would never end.
        host.slider->DrawPoints(painter, 50, 1, 2);
    });
    const QImage image = Render(*host.slider);
    // The count has no upper limit, because the shown window may be painted besides this
    // rendering.
    EXPECT_GE(calls, 1);
    const QRect ticks = host.slider->TickRect();
    EXPECT_EQ(BlackColumnsInRow(image, 24, ticks.left(), ticks.right()),
              (std::vector<int>{10, 36, 62}));
    EXPECT_EQ(BlackRunDown(image, 36, 24), 1);

    // Without soShowPoints the handler's ticks disappear too, so the option governs both kinds.
    host.slider->SetOptions(soShowFocus | soSmooth);
    EXPECT_TRUE(BlackColumnsInRow(Render(*host.slider), 24, 0, 72).empty());
}

// Counts black pixels in row 2 across the whole width, a row that crosses the top of the focus
// frame and lies above thumb and ruler.
int FocusFramePixels(TSlider& slider) {
    const QImage image = Render(slider);
    return static_cast<int>(BlackColumnsInRow(image, 2, 0, image.width() - 1).size());
}

TEST(SliderTest, ShowsADottedFrameWhileFocused) {
    Host host(PositionSize);
    TSlider& slider = *host.slider;
    EXPECT_EQ(FocusFramePixels(slider), 0);
    slider.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(slider.hasFocus());
    const int dots = FocusFramePixels(slider);
    EXPECT_GT(dots, 50);
    EXPECT_LT(dots, 100) << "dotted, not solid";
    // The slider still has the focus here, so the option alone hides the frame. Afterwards the
    // option returns and the focus goes: the frame needs both.
    slider.SetOptions(soShowPoints | soSmooth);
    EXPECT_EQ(FocusFramePixels(slider), 0);
    slider.SetOptions(soShowFocus | soShowPoints | soSmooth);
    slider.clearFocus();
    EXPECT_EQ(FocusFramePixels(slider), 0);
}

} // namespace
} // namespace kavro

namespace kavro {
namespace {

TEST(SliderAccessibleTest, IsASliderWithItsValueBoundsAndStep) {
    Host host(VolumeSize, 20);
    TSlider& slider = *host.slider;
    slider.setAccessibleName("Volume");
    slider.SetValue(60);
    // Qt's accessibility cache owns the returned interface, so the test must not delete it.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::Slider);
    EXPECT_EQ(node->text(QAccessible::Name), "Volume");
    EXPECT_EQ(node->text(QAccessible::Value), "60");
    EXPECT_TRUE(node->state().focusable);
    QAccessibleValueInterface* value = node->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 60);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 100);
    EXPECT_EQ(value->minimumStepSize().toInt(), 20);
}

TEST(SliderAccessibleTest, AnAssistiveToolSetsAndStepsTheValueAsTheUser) {
    Host host(PositionSize);
    TSlider& slider = *host.slider;
    slider.SetValue(55);
    host.events.clear();
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&slider);
    // A value set this way is clamped like any other, and it also reports "stepped" as a key
    // would. A plain SetValue reports only the change.
    node->valueInterface()->setCurrentValue(130);
    EXPECT_EQ(slider.Value(), 100);
    QAccessibleActionInterface* actions = node->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"change 100", "stepped 100", "change 90", "stepped 90"}));
}

} // namespace
} // namespace kavro
