/*
 * Draws a dotted focus rectangle inside a control and leaves the painter's state as it was.
 */
#include "ui/controls/focus_frame.h"

#include "ui/controls/slider_metrics.h"

#include <QPainter>

namespace kavro {

void DrawFocusFrame(QPainter& painter, QRect control, QColor colour) {
    QPen dotted(colour, 0);
    dotted.setDashPattern({1, 1});
    painter.save();
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    const int inset = slider_design::FocusInset;
    // drawRect's outline reaches one pixel past the rectangle's width and height, hence the extra
    // 1: with an inset of 2, a width of 100 is framed from 2 to 97.
    painter.drawRect(control.adjusted(inset, inset, -inset - 1, -inset - 1));
    painter.restore();
}

} // namespace kavro
