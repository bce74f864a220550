#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace kavro {

// Window layouts are drawn in design pixels at 144 per inch; one factor turns them into the
// screen's logical pixels. KAVRO_SCALE in the environment, or SetUiScale, fixes the factor, so
// tests and screen checks see the design figures at scale 1.
inline constexpr double DesignPixelsPerInch = 144.0;

namespace detail {
inline std::optional<double> forcedUiScale;
} // namespace detail

inline void SetUiScale(std::optional<double> scale) {
    detail::forcedUiScale = scale;
}

inline double UiScale() {
    if (detail::forcedUiScale)
        return *detail::forcedUiScale;
    if (const char* forced = std::getenv("KAVRO_SCALE")) {
        const double scale = std::atof(forced);
        if (scale > 0)
            return scale;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / DesignPixelsPerInch : 1.0;
}

inline int Scaled(int designPixels) {
    return static_cast<int>(std::lround(designPixels * UiScale()));
}

// Places a control at a rectangle given in design pixels.
inline void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

// The desktop's sans-serif font at a point size given for the design resolution; it stands in
// for the original's "MS Sans Serif".
inline QFont DesignFont(double points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    const double designPixels = points * DesignPixelsPerInch / 72.0;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(designPixels * UiScale()))));
    return font;
}

} // namespace kavro
