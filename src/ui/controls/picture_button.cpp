/*
 * Paints a tool button in the current style with the focus taken out of the style's option, then
 * adds the shared dotted frame itself, so that the focus looks the same in every style.
 */
#include "ui/controls/picture_button.h"

#include "ui/controls/focus_frame.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace kavro {

TPictureButton::TPictureButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
}

void TPictureButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus; // the frame below is the one sign of it
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    if (hasFocus())
        DrawFocusFrame(painter, rect(), palette().color(QPalette::ButtonText));
}

} // namespace kavro
