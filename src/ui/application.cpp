#include "ui/application.h"

#include "ui/dialogs/qt_user_dialogs.h"

namespace kavro {

KavroApplication::KavroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KavroApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        QtUserDialogs dialogs(activeWindow());
        ShowEscapedError(std::current_exception(), dialogs);
    }
    // The handler has ended; the event counts as not handled and the program goes on.
    return false;
}

} // namespace kavro
