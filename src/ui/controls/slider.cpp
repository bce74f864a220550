/*
 * A slider that keeps an integer value and a child thumb whose position shows it. SetValue goes
 * from value to pixel, while dragging the thumb goes from pixel to value; both meet in PlaceThumb,
 * which acts on tracking_ to tell them apart. Keys step at once, and a press beside the thumb
 * steps on a timer until the button is released. Layout rebuilds the ruler picture and the
 * positions that depend on it, and has to run after a change of size, picture or orientation,
 * because Travel and the conversions read the ruler's length.
 */
#include "ui/controls/slider.h"

#include "ui/controls/focus_frame.h"
#include "ui/controls/slider_accessible.h"
#include "ui/controls/slider_metrics.h"
#include "ui/controls/slider_thumb.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kavro {

namespace {

namespace design = slider_design;

// The time between two steps while the mouse button is held beside the thumb.
constexpr int StepIntervalMs = 400;

// num / den rounded to the nearest whole number, halves to the even neighbour; den > 0.
int RoundedQuotient(qint64 num, qint64 den) {
    qint64 quotient = num / den;
    qint64 remainder = num % den;
    // C++ division cuts towards zero, so a negative remainder is turned into a positive one over
    // the next lower quotient: -7 / 2 goes from -3 rest -1 to -4 rest 1.
    if (remainder < 0) {
        remainder += den;
        --quotient;
    }
    // On a tie only an odd quotient goes up: 5 / 2 gives 2, and 7 / 2 gives 4.
    if (2 * remainder > den || (2 * remainder == den && (quotient & 1)))
        ++quotient;
    return static_cast<int>(quotient);
}

// Only these four count; the keypad flag does not, so arrow keys on the keypad work too.
bool NoModifier(Qt::KeyboardModifiers modifiers) {
    return !(modifiers &
             (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

TSlider::TSlider(QWidget* parent)
    : QWidget(parent), edgeSize_(design::EdgeSize), thumb_(new TSliderThumb(this)) {
    for (int i = 0; i < 4; ++i)
        pictures_[i] = BuiltInSliderPicture(static_cast<SliderPicture>(i));
    setFocusPolicy(Qt::StrongFocus);
    resize(design::DefaultSize);
    // The thumb needs its picture before Layout at the end, which reads the thumb's size.
    thumb_->SetBitmap(ThumbPicture());
    connect(thumb_, &TSliderThumb::pressed, this, &TSlider::ThumbDown);
    connect(thumb_, &TSliderThumb::MouseMove, this, &TSlider::ThumbMove);
    connect(thumb_, &TSliderThumb::released, this, &TSlider::ThumbUp);
    stepTimer_.setObjectName("stepTimer");
    connect(&stepTimer_, &QTimer::timeout, this, &TSlider::StepTowardsPointer);
    SliderAccessible::Install();
    // Every change of value is passed on to assistive technology through the slider's own signal,
    // whichever way it came about.
    connect(this, &TSlider::OnChange, this, [this] {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    });
    Layout();
}

const QImage& TSlider::Picture(SliderPicture which) const {
    return pictures_[static_cast<std::size_t>(which)];
}

SliderPicture TSlider::ThumbPictureId() const {
    return Horizontal() ? SliderPicture::HThumb : SliderPicture::VThumb;
}

const QImage& TSlider::RulerPicture() const {
    return Picture(Horizontal() ? SliderPicture::HRuler : SliderPicture::VRuler);
}

// A null image brings the built-in picture back. userImages_ holds one bit for each picture, set
// while that picture is the caller's own.
void TSlider::SetPicture(SliderPicture which, const QImage& image) {
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(which));
    if (image.isNull()) {
        pictures_[static_cast<std::size_t>(which)] = BuiltInSliderPicture(which);
        userImages_ &= static_cast<std::uint8_t>(~bit);
    } else {
        pictures_[static_cast<std::size_t>(which)] = image;
        userImages_ |= bit;
    }
    // The thumb shows only the picture of the present orientation; one for the other is kept until
    // SetOrientation asks for it.
    if (which == ThumbPictureId())
        thumb_->SetBitmap(ThumbPicture());
    Layout();
}

void TSlider::SetEdgeSize(int edgeSize) {
    // The two ends must leave at least one pixel of middle to repeat: a ruler picture 10 long
    // takes an edge of 4 but not of 5. A size that does not fit is ignored.
    if (edgeSize < 0 || 2 * edgeSize >= Along(RulerPicture().size()) || edgeSize == edgeSize_)
        return;
    edgeSize_ = edgeSize;
    Layout();
}

int TSlider::NumThumbStates() const {
    return thumb_->NumStates();
}

void TSlider::SetNumThumbStates(int numStates) {
    thumb_->SetNumStates(numStates);
}

void TSlider::SetOrientation(TSliderOrientation orientation) {
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    // The new thumb picture comes first, since Layout centres ruler and thumb by the thumb's size.
    thumb_->SetBitmap(ThumbPicture());
    Layout();
}

void TSlider::SetOptions(TSliderOptions options) {
    if (options == options_)
        return;
    options_ = options;
    update();
}

void TSlider::SetIncrement(int increment) {
    if (increment < 1 || increment == increment_)
        return;
    increment_ = increment;
    // The value stays the same; this moves the thumb to a position that fits the new increment.
    SetValue(value_);
    update();
}

void TSlider::SetMinValue(int minValue) {
    // A minimum that would leave less than one increment of range is ignored, which also keeps the
    // divisor in ValueToPixel above zero. The sum is done in 64 bits so that it cannot overflow
    // near the limits of int.
    if (minValue == minValue_ || qint64{minValue} > qint64{maxValue_} - increment_)
        return;
    minValue_ = minValue;
    if (options_ & soShowPoints)
        update();
}

void TSlider::SetMaxValue(int maxValue) {
    if (maxValue == maxValue_ || qint64{maxValue} < qint64{minValue_} + increment_)
        return;
    maxValue_ = maxValue;
    if (options_ & soShowPoints)
        update();
}

void TSlider::SetValue(int value) {
    const int before = value_;
    // The value is only held within the limits, not rounded to the increment: without soSmooth and
    // with an increment of 10, a value of 37 is kept while the thumb stands at 30.
    value_ = std::clamp(value, minValue_, maxValue_);
    PlaceThumb(ValueToPixel(value_));
    if (value_ != before)
        emit OnChange();
}

// OnStepped is sent after the value is set, and also when the step changed nothing, as at either
// end.
void TSlider::StepByUser(SliderStep step) {
    StepValue(step);
    emit OnStepped();
}

void TSlider::SetValueByUser(int value) {
    SetValue(value);
    emit OnStepped();
}

void TSlider::StepValue(SliderStep step) {
    // Steps start from the value cut to a multiple of the increment: with 10, a value of 37 counts
    // as 30, so Up gives 40 and Down gives 20.
    const qint64 base = qint64{value_} / increment_ * increment_;
    switch (step) {
    case SliderStep::None:
        return;
    case SliderStep::Minimum:
        SetValue(minValue_);
        return;
    case SliderStep::Maximum:
        SetValue(maxValue_);
        return;
    case SliderStep::Up:
        SetValue(static_cast<int>(std::min<qint64>(base + increment_, maxValue_)));
        return;
    case SliderStep::Down:
        SetValue(static_cast<int>(std::max<qint64>(base - increment_, minValue_)));
        return;
    }
}

int TSlider::Travel() const {
    // A control too small for its thumb has no travel rather than a negative one.
    return std::max(0, Along(ruler_.size()) - Along(thumb_->size()));
}

// The value's share of the range becomes the same share of the travel: 25 in 0 to 100 over a
// travel of 200 lies 50 pixels past the margin.
int TSlider::ValueToPixel(int value) const {
    const int q = RoundedQuotient(qint64{Travel()} * (qint64{value} - minValue_),
                                  qint64{maxValue_} - minValue_);
    if (Horizontal())
        return q + design::Margin;
    // Widget coordinates grow downwards, so a vertical slider counts from the bottom and larger
    // values stand higher.
    return height() - q - design::Margin - thumb_->height();
}

int TSlider::PixelToValue(int pixel) const {
    if (!Horizontal())
        pixel = height() - pixel - thumb_->height();
    // Without travel every pixel means the minimum; this also avoids dividing by zero.
    if (Travel() == 0)
        return minValue_;
    int value = RoundedQuotient((qint64{pixel} - design::Margin) * (qint64{maxValue_} - minValue_),
                                Travel());
    // The value is still an offset from the minimum here, so the steps count from there: with a
    // minimum of 5 and an increment of 10, an offset of 37 becomes 30 and the result 35.
    if (!(options_ & soSmooth))
        value = value / increment_ * increment_;
    return value + minValue_;
}

void TSlider::PlaceThumb(int pixel) {
    const int before = value_;
    pixel = std::clamp(pixel, design::Margin, Travel() + design::Margin);
    // Converting to a value and back makes the thumb jump from step to step instead of following
    // each pixel.
    if (!(options_ & soSmooth))
        pixel = ValueToPixel(PixelToValue(pixel));
    // Only the position along the slider changes; Layout sets the one across it.
    if (Horizontal())
        thumb_->move(pixel, thumb_->y());
    else
        thumb_->move(thumb_->x(), pixel);
    // Outside a drag the value has already been set by the caller. During one, the thumb's place
    // decides it.
    if (!tracking_)
        return;
    value_ = PixelToValue(pixel);
    if (value_ != before)
        emit OnChange();
}

// The ruler picture keeps its two ends of EdgeSize pixels; its middle is repeated in between.
void TSlider::BuildRuler() {
    const QImage& picture = RulerPicture();
    const int target = std::max(0, Along(size()) - 2 * design::Margin);
    const int pictureLength = Along(picture.size());
    const int edge = edgeSize_;
    if (target == 0) {
        ruler_ = QImage();
        drawnRuler_ = QImage();
        return;
    }
    ruler_ = QImage(Horizontal() ? QSize(target, picture.height()) : QSize(picture.width(), target),
                    QImage::Format_RGB32);
    // Whatever the copies below do not cover keeps this colour, which WithOliveTransparent then
    // takes out.
    ruler_.fill(SliderTransparentColour);

    QPainter painter(&ruler_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const auto copy = [&](int from, int length, int to) {
        const QRect source = Horizontal() ? QRect(from, 0, length, picture.height())
                                          : QRect(0, from, picture.width(), length);
        painter.drawImage(Horizontal() ? QPoint(to, 0) : QPoint(0, to), picture, source);
    };
    const int fill = target - 2 * edge;
    const int middle = pictureLength - 2 * edge;
    // This first copy holds the leading end and one middle piece, so the loop below starts at 1.
    copy(0, pictureLength - edge, 0);
    if (middle > 0 && fill >= middle) {
        // For a picture of 20 with ends of 4 and a target of 50, the fill is 42 and the middle 12:
        // 3 pieces and a rest of 6. The pieces reach 40, and the last copy adds the rest and the
        // closing end, 10 pixels, up to 50.
        const int pieces = fill / middle;
        const int rest = fill % middle;
        for (int k = 1; k < pieces; ++k)
            copy(edge, middle, edge + k * middle);
        copy(pictureLength - edge - rest, edge + rest, edge + pieces * middle);
    }
    painter.end();
    drawnRuler_ = WithOliveTransparent(ruler_);
}

void TSlider::Layout() {
    // The ruler comes first: its new length goes into the tick area and, through Travel, into the
    // thumb's place.
    BuildRuler();
    const int thumbAcross = Across(thumb_->size());
    const int rulerAcross = Across(RulerPicture().size());
    int thumbOffset = 0;
    int rulerOffset = 0;
    int tickStart = 0;
    // The narrower of ruler and thumb is centred on the wider, and the ticks start beyond the
    // wider one.
    if (rulerAcross < thumbAcross) {
        rulerOffset = (thumbAcross - rulerAcross) / 2;
        tickStart = thumbAcross + design::TickSpacing;
    } else {
        thumbOffset = (rulerAcross - thumbAcross) / 2;
        tickStart = rulerAcross + design::TickSpacing;
    }
    const int rulerLength = Along(ruler_.size());
    if (Horizontal()) {
        rulerPos_ = QPoint(design::Margin, design::Margin + rulerOffset);
        thumb_->move(thumb_->x(), design::Margin + thumbOffset);
        tickRect_ = QRect(design::Margin, tickStart, rulerLength, height() - 1 - tickStart);
    } else {
        rulerPos_ = QPoint(design::Margin + rulerOffset, design::Margin);
        thumb_->move(design::Margin + thumbOffset, thumb_->y());
        tickRect_ = QRect(tickStart, design::Margin, width() - 1 - tickStart, rulerLength);
    }
    // Setting the present value again moves the thumb to the pixel that stands for it on the new
    // ruler.
    SetValue(value_);
    update();
}

// The handler replaces the built-in ticks; an empty one brings them back.
void TSlider::SetOnDrawPoints(std::function<void(QPainter&)> handler) {
    onDrawPoints_ = std::move(handler);
    update();
}

void TSlider::DrawPoints(QPainter& painter, int step, int tickLength, int endTickLength) {
    if (step < 1)
        return;
    const qint64 range = qint64{maxValue_} - minValue_;
    const int travel = Travel();
    qint64 stride = step;
    // Widens the spacing by whole steps until enough blank pixels lie between ticks. For a range
    // of 100, a step of 1 and a travel of 200, strides of 1, 2 and 3 leave gaps of 0, 2 and 5.
    // Once the stride exceeds the range a single tick is left, its gap equals the travel, and the
    // loop ends.
    for (;; stride += step) {
        const qint64 ticks = range / stride + 1;
        const qint64 gap = ticks > 1 ? (travel - ticks) / (ticks - 1) : travel;
        if (gap >= design::MinTickGap || gap == travel)
            break;
    }
    // Black in a light palette, as drawn of old; light in a dark one, where black would vanish.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    // Counted in 64 bits, since v passes the maximum before the loop ends and an int could
    // overflow there.
    for (qint64 v = minValue_; v <= maxValue_; v += stride) {
        const int value = static_cast<int>(v);
        // The maximum gets its longer tick only when the stride lands on it: 0 to 100 by 3 ends at
        // 99 with an ordinary one.
        const int length = value == minValue_ || value == maxValue_ ? endTickLength : tickLength;
        if (length < 1)
            continue;
        if (Horizontal()) {
            // A tick marks the middle of the thumb as it stands at that value.
            const int x = ValueToPixel(value) + thumb_->width() / 2;
            painter.drawLine(x, tickRect_.top(), x, tickRect_.top() + length - 1);
        } else {
            const int y = ValueToPixel(value) + thumb_->height() / 2;
            painter.drawLine(tickRect_.left(), y, tickRect_.left() + length - 1, y);
        }
    }
}

void TSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!drawnRuler_.isNull())
        painter.drawImage(rulerPos_, drawnRuler_);
    // In the colour of the window's text: black in a light palette, light in a dark one.
    if (options_ & soShowFocus && focused_)
        DrawFocusFrame(painter, rect(), palette().color(QPalette::WindowText));
    if (options_ & soShowPoints) {
        if (onDrawPoints_)
            onDrawPoints_(painter);
        else
            DrawPoints(painter, increment_, design::TickLength, design::EndTickLength);
    }
}

void TSlider::resizeEvent(QResizeEvent*) {
    Layout();
}

void TSlider::ThumbDown(QMouseEvent& event) {
    setFocus(Qt::MouseFocusReason);
    if (event.button() != Qt::LeftButton)
        return;
    const QPoint pointer = event.position().toPoint();
    // Where in the thumb it was grabbed, in the thumb's own coordinates; ThumbMove subtracts it so
    // that the thumb does not jump to the pointer.
    grabOffset_ = Horizontal() ? pointer.x() : pointer.y();
    tracking_ = true;
    thumb_->SetPressed(true);
}

void TSlider::ThumbMove(QMouseEvent& event) {
    if (!tracking_ || !(event.buttons() & Qt::LeftButton))
        return;
    // The thumb moves under the pointer, so the position is taken in the slider's coordinates:
    // grabbed at 5 with the pointer at 80, the thumb goes to 75.
    const QPoint pointer = thumb_->mapToParent(event.position().toPoint());
    PlaceThumb((Horizontal() ? pointer.x() : pointer.y()) - grabOffset_);
}

void TSlider::ThumbUp(QMouseEvent&) {
    // Cleared before the signal goes out, so a handler that sets the value is not treated as part
    // of the drag.
    tracking_ = false;
    thumb_->SetPressed(false);
    emit OnStopTracking();
}

// Only the position along the slider counts, so a point above or below a horizontal thumb but
// within its width gives None.
SliderStep TSlider::ZoneAt(QPoint pointer) const {
    const QRect thumb = thumb_->geometry();
    if (Horizontal()) {
        if (pointer.x() < thumb.left())
            return SliderStep::Down;
        if (pointer.x() > thumb.right())
            return SliderStep::Up;
    } else {
        if (pointer.y() > thumb.bottom())
            return SliderStep::Down;
        if (pointer.y() < thumb.top())
            return SliderStep::Up;
    }
    return SliderStep::None;
}

// Steps once when the pointer still lies on the side of the thumb it was pressed on, and keeps
// the repeat going, so stepping stops at the pointer and resumes when it moves past the thumb.
void TSlider::StepTowardsPointer() {
    if (ZoneAt(lastPointer_) == zone_)
        StepValue(zone_);
    // The press starts the timer; on later ticks it is still running and is not started again.
    if (!stepTimer_.isActive())
        stepTimer_.start(StepIntervalMs);
}

void TSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    held_ = true;
    lastPointer_ = event->position().toPoint();
    // The side is fixed at the press and compared on every tick, so dragging to the other side of
    // the thumb does not reverse the steps.
    zone_ = ZoneAt(lastPointer_);
    StepTowardsPointer();
}

void TSlider::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double click does not step.
}

void TSlider::mouseMoveEvent(QMouseEvent* event) {
    // Only notes the pointer; the next timer tick decides whether to step.
    if (held_)
        lastPointer_ = event->position().toPoint();
}

void TSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    stepTimer_.stop();
    held_ = false;
}

void TSlider::keyPressEvent(QKeyEvent* event) {
    SliderStep step = SliderStep::None;
    if (NoModifier(event->modifiers())) {
        switch (event->key()) {
        case Qt::Key_Home:
            step = SliderStep::Minimum;
            break;
        case Qt::Key_End:
            step = SliderStep::Maximum;
            break;
        case Qt::Key_Left:
            // Arrow keys across the slider's direction give no step and go on to the base class
            // below, as do keys with a modifier.
            step = Horizontal() ? SliderStep::Down : SliderStep::None;
            break;
        case Qt::Key_Right:
            step = Horizontal() ? SliderStep::Up : SliderStep::None;
            break;
        case Qt::Key_Up:
            step = Horizontal() ? SliderStep::None : SliderStep::Up;
            break;
        case Qt::Key_Down:
            step = Horizontal() ? SliderStep::None : SliderStep::Down;
            break;
        default:
            break;
        }
    }
    if (step == SliderStep::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    StepByUser(step);
    event->accept();
}

void TSlider::focusInEvent(QFocusEvent*) {
    SetFocusShown(true);
}

void TSlider::focusOutEvent(QFocusEvent*) {
    SetFocusShown(false);
}

void TSlider::SetFocusShown(bool focused) {
    if (focused == focused_)
        return;
    focused_ = focused;
    // Without soShowFocus the change leaves nothing different to draw.
    if (options_ & soShowFocus)
        update();
}

} // namespace kavro
