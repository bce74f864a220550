#pragma once

#include <QImage>
#include <QWidget>

namespace kavro {

// The part of a slider that is dragged: one picture state of its bitmap, olive transparent.
// It keeps the mouse while a button is held on it and passes its mouse events on.
class TSliderThumb : public QWidget {
    Q_OBJECT

public:
    explicit TSliderThumb(QWidget* parent = nullptr);

    const QImage& Bitmap() const { return bitmap_; }
    void SetBitmap(const QImage& bitmap);

    // 1: the whole bitmap is the picture; 2: normal on the left half, pressed on the right.
    int NumStates() const { return numStates_; }
    void SetNumStates(int numStates);

    bool Pressed() const { return pressed_; }
    void SetPressed(bool pressed);

signals:
    void pressed(QMouseEvent& event);
    void MouseMove(QMouseEvent& event);
    void released(QMouseEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FitToBitmap();

    QImage bitmap_;
    QImage drawn_; // bitmap_ with olive transparent
    int numStates_ = 2;
    bool pressed_ = false;
};

} // namespace kavro
