#include "ui/application.h"

#include "ui/dialogs/qt_user_dialogs.h"

namespace kavro {
namespace {

QtMessageHandler nextHandler = nullptr;

void WithoutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    nextHandler(type, context, message);
}

} // namespace

void DropRuntimeFolderNotice() {
    // Installed once only: a second install would give back this handler as its own successor, and
    // passing a message on would never end.
    if (!nextHandler)
        nextHandler = qInstallMessageHandler(WithoutRuntimeFolderNotice);
}

KavroApplication::KavroApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Under Wayland the window's app id, which the desktop matches with the menu entry's name.
    setDesktopFileName(QStringLiteral(KAVRO_APP_ID));
}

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
