#pragma once

#include "ui/controls/slider_pictures.h"

#include <QFlags>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QPainter;

namespace kavro {

class TSliderThumb;

enum TSliderOrientation { soHorizontal, soVertical };

enum TSliderOption { soShowFocus = 0x1, soShowPoints = 0x2, soSmooth = 0x4 };
Q_DECLARE_FLAGS(TSliderOptions, TSliderOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSliderOptions)

// Ways to change the value by one action: to an end, or one increment up or down.
enum class SliderStep { None, Minimum, Maximum, Up, Down };

// A slider drawn from pictures: a ruler picture stretched to the control's length, a thumb
// dragged along it and optional tick marks. The value is an integer from MinValue to MaxValue;
// without soSmooth the thumb snaps to steps of Increment counted from MinValue. While the thumb
// is dragged the value follows the thumb, otherwise the thumb follows the value.
//
// Horizontal positions are measured from the left edge; vertical values grow upwards. The
// control lays itself out when created and on every resize; Qt delivers the resize of a hidden
// widget when it is shown.
class TSlider : public QWidget {
    Q_OBJECT

public:
    explicit TSlider(QWidget* parent = nullptr);

    // A null image brings back the built-in picture.
    const QImage& ImageHThumb() const { return Picture(SliderPicture::HThumb); }
    void SetImageHThumb(const QImage& image) { SetPicture(SliderPicture::HThumb, image); }
    const QImage& ImageHRuler() const { return Picture(SliderPicture::HRuler); }
    void SetImageHRuler(const QImage& image) { SetPicture(SliderPicture::HRuler, image); }
    const QImage& ImageVThumb() const { return Picture(SliderPicture::VThumb); }
    void SetImageVThumb(const QImage& image) { SetPicture(SliderPicture::VThumb, image); }
    const QImage& ImageVRuler() const { return Picture(SliderPicture::VRuler); }
    void SetImageVRuler(const QImage& image) { SetPicture(SliderPicture::VRuler, image); }
    // Bit n set: picture n of SliderPicture was supplied by the user.
    std::uint8_t UserImages() const { return userImages_; }

    int EdgeSize() const { return edgeSize_; }
    void SetEdgeSize(int edgeSize);
    int NumThumbStates() const;
    void SetNumThumbStates(int numStates);
    TSliderOrientation Orientation() const { return orientation_; }
    void SetOrientation(TSliderOrientation orientation);
    TSliderOptions Options() const { return options_; }
    void SetOptions(TSliderOptions options);

    int Increment() const { return increment_; }
    void SetIncrement(int increment);
    // A new bound is refused when it leaves less than one increment between the bounds. Neither
    // moves the thumb; the next SetValue does.
    int MinValue() const { return minValue_; }
    void SetMinValue(int minValue);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int maxValue);
    int Value() const { return value_; }
    void SetValue(int value); // clamped to the bounds

    void StepValue(SliderStep step);
    // As by the user without dragging (a key, an assistive tool): then OnStepped follows.
    void StepByUser(SliderStep step);
    void SetValueByUser(int value);

    int ValueToPixel(int value) const; // the thumb's left (horizontal) or top (vertical)
    int PixelToValue(int pixel) const;
    int Travel() const; // pixels the thumb can move
    bool Tracking() const { return tracking_; }

    TSliderThumb* Thumb() const { return thumb_; }
    const QImage& Ruler() const { return ruler_; } // the ruler as stretched to the control
    QPoint RulerPos() const { return rulerPos_; }
    QRect TickRect() const { return tickRect_; }

    // Draws instead of the built-in tick marks; the handler may call DrawPoints itself.
    void SetOnDrawPoints(std::function<void(QPainter&)> handler);
    // Ticks every `step` values, thinned out to multiples of it until they stand apart.
    virtual void DrawPoints(QPainter& painter, int step, int tickLength, int endTickLength);

signals:
    void OnChange();       // Value changed, by the user or by the program
    void OnStopTracking(); // the thumb was let go
    void OnStepped();      // the user set the value by a key or an assistive tool

protected:
    virtual void ThumbDown(QMouseEvent& event);
    virtual void ThumbMove(QMouseEvent& event);
    virtual void ThumbUp(QMouseEvent& event);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    const QImage& Picture(SliderPicture which) const;
    void SetPicture(SliderPicture which, const QImage& image);
    SliderPicture ThumbPictureId() const;
    const QImage& ThumbPicture() const { return Picture(ThumbPictureId()); }
    const QImage& RulerPicture() const;
    bool Horizontal() const { return orientation_ == soHorizontal; }
    int Along(QSize size) const { return Horizontal() ? size.width() : size.height(); }
    int Across(QSize size) const { return Horizontal() ? size.height() : size.width(); }

    void BuildRuler();
    void Layout();
    void PlaceThumb(int pixel);
    SliderStep ZoneAt(QPoint pointer) const;
    void StepTowardsPointer();
    void SetFocusShown(bool focused);

    std::array<QImage, 4> pictures_;
    std::uint8_t userImages_ = 0;
    int edgeSize_;
    TSliderOrientation orientation_ = soHorizontal;
    TSliderOptions options_ = soShowFocus | soShowPoints | soSmooth;
    int increment_ = 10;
    int minValue_ = 0;
    int maxValue_ = 100;
    int value_ = 0;
    std::function<void(QPainter&)> onDrawPoints_;

    TSliderThumb* thumb_;
    QImage ruler_;
    QImage drawnRuler_; // ruler_ with olive transparent
    QPoint rulerPos_;
    QRect tickRect_;
    bool focused_ = false;

    bool tracking_ = false;
    int grabOffset_ = 0; // pointer's place inside the thumb when the drag began

    bool held_ = false; // left button held on the ruler
    QPoint lastPointer_;
    SliderStep zone_ = SliderStep::None;
    QTimer stepTimer_{this};
};

} // namespace kavro
