#pragma once

// Drives a modal dialog from inside its own event loop with the events a user would cause.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace kavro::test {

// Runs action on the active modal widget once one of type T is up (the dialog that exec()
// is about to show, or one that it opens in turn).
template <typename T = QWidget> void WhenModal(std::function<void(T*)> action) {
    QTimer::singleShot(0, [action = std::move(action)]() mutable {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget()))
            action(modal);
        else
            WhenModal<T>(std::move(action));
    });
}

// A key press and release at the widget that has the window's focus.
inline void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

// Typing at the widget that has the window's focus, a key for each character.
inline void TypeText(QWidget* window, const QString& text) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// A left click in the middle of the widget.
inline void Click(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The window system's close request, as from the close box.
inline void CloseBox(QWidget* window) {
    window->windowHandle()->close();
}

} // namespace kavro::test
