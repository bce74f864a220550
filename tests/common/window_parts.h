#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

namespace kavro {

// A control or menu item of a window, found by its object name as a user's tools find it: the
// window keeps its own pointers to itself. A missing one ends the test.
template <class T> T* Part(const QObject& window, const char* name) {
    T* part = window.findChild<T*>(QString::fromLatin1(name));
    if (!part)
        throw std::logic_error(std::string("the window has no ") + name);
    return part;
}

} // namespace kavro
