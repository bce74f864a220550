#include "ui/window_place.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kavro {

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Until the window is shown its frame is not known; its own size stands for it.
    const QSize outer = window.isVisible() ? window.frameGeometry().size() : window.size();
    // A window larger than the area keeps its title on it.
    window.move(std::max(area.x(), area.x() + area.width() / 2 - outer.width() / 2),
                std::max(area.y(), area.y() + area.height() / 2 - outer.height() / 2));
}

int TitleRoom(const QString& title) {
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    // An icon and three buttons, each about as wide as the bar is high.
    const int bar = metrics.height() + 10;
    return metrics.horizontalAdvance(title) + 4 * bar + 2 * metrics.averageCharWidth();
}

} // namespace kavro
