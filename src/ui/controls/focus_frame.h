#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace kavro {

// The keyboard focus as the program's own controls show it: a dotted frame two pixels inside
// the control, in a colour of the palette that stands out from the control's face.
void DrawFocusFrame(QPainter& painter, QRect control, QColor colour);

} // namespace kavro
