#include "ui/controls/totals_line.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kavro {
namespace {

int TextWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

// The font at a size of `share` times its own, never below one pixel or point.
QFont Shrunk(QFont font, double share) {
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * share))));
    else
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * share));
    return font;
}

} // namespace

TTotalsLine::TTotalsLine(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextFormat(Qt::PlainText);
}

QRect TTotalsLine::textRect() const {
    // The label's own indent beside a frame: half the width of an "x".
    const int indent = QFontMetrics(font()).horizontalAdvance(QLatin1Char('x')) / 2;
    return contentsRect().adjusted(indent, 0, -indent, 0);
}

QFont TTotalsLine::shownFont() const {
    const QString shown = text();
    const int room = std::max(1, textRect().width());
    QFont fitted = font();
    const int full = TextWidth(fitted, shown);
    if (full <= room)
        return fitted;
    // Text width grows about in step with the font size; a last step or two takes up rounding.
    fitted = Shrunk(fitted, static_cast<double>(room) / full);
    for (int step = 0; step < 8 && TextWidth(fitted, shown) > room; ++step)
        fitted = Shrunk(fitted, 0.95);
    return fitted;
}

void TTotalsLine::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event); // the border; the text is drawn here instead of by the label
    QPainter painter(this);
    painter.setFont(shownFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

} // namespace kavro
