/*
 * Draws the movable part of a slider from one state of its bitmap and hands mouse events on as
 * signals; it never moves itself. A new bitmap or state count also resizes the widget to one
 * state.
 */
#include "ui/controls/slider_thumb.h"

#include "ui/controls/slider_pictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace kavro {

TSliderThumb::TSliderThumb(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus); // the slider holds the focus
}

void TSliderThumb::SetBitmap(const QImage& bitmap) {
    bitmap_ = bitmap;
    drawn_ = WithOliveTransparent(bitmap);
    FitToBitmap();
    update();
}

void TSliderThumb::SetNumStates(int numStates) {
    // Only 1 and 2 get through, so the divisions by numStates_ never meet zero.
    if (numStates < 1 || numStates > 2 || numStates == numStates_)
        return;
    numStates_ = numStates;
    FitToBitmap();
    update();
}

void TSliderThumb::SetPressed(bool pressed) {
    if (pressed == pressed_)
        return;
    pressed_ = pressed;
    update();
}

void TSliderThumb::FitToBitmap() {
    resize(bitmap_.width() / numStates_, bitmap_.height());
}

void TSliderThumb::paintEvent(QPaintEvent*) {
    const int stateWidth = bitmap_.width() / numStates_;
    // In an 18 pixel wide bitmap with two states, the pressed one starts at x = 9.
    const int left = numStates_ == 2 && pressed_ ? stateWidth : 0;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), drawn_, QRect(left, 0, stateWidth, bitmap_.height()));
}

void TSliderThumb::mousePressEvent(QMouseEvent* event) {
    // The event lives only during this call, so receivers need a direct connection.
    emit pressed(*event);
}

void TSliderThumb::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove(*event);
}

void TSliderThumb::mouseReleaseEvent(QMouseEvent* event) {
    emit released(*event);
}

} // namespace kavro
