/*
 * Prints Qt texts, points, sizes and rectangles in GoogleTest's failure messages, a rectangle as
 * 3x4 at (1, 2). GoogleTest finds the overloads through the argument's type, so they stay in Qt's
 * global namespace.
 */
#pragma once

// Readable GoogleTest output for the Qt values the widget tests compare.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << 'x' << size.height();
}
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.width() << 'x' << rect.height() << " at (" << rect.x() << ", " << rect.y() << ')';
}
