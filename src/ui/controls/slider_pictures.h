#pragma once

#include <QColor>
#include <QImage>

namespace kavro {

// The slider's four pictures; the value is also the picture's bit in the set of user pictures.
enum class SliderPicture { HThumb = 0, HRuler = 1, VThumb = 2, VRuler = 3 };

// Pixels of this colour are not drawn.
inline constexpr QRgb SliderTransparentColour = qRgb(128, 128, 0); // olive

// The program's own picture, drawn in the 16 colours of the classic palette on olive.
QImage BuiltInSliderPicture(SliderPicture which);

// A copy of picture, ready to draw, in which the olive pixels are fully transparent.
QImage WithOliveTransparent(const QImage& picture);

} // namespace kavro
