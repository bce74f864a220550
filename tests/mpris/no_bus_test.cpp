// The main window where the machine has no session bus at all (a bare X server, a remote
// shell): it starts and works as ever and says nothing about the bus.
#include "captured_stderr.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"
#include "ui/main/main_form.h"
#include "window_parts.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace kavro {
namespace {

QtMessageHandler nextHandler = nullptr;

// The offscreen platform of the tests says this on showing a window; a desktop's does not.
void WithoutOffscreenNotice(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
        nextHandler(type, context, message);
}

TEST(NoSessionBus, TheWindowStartsWorksAndClosesSilently) {
    nextHandler = qInstallMessageHandler(WithoutOffscreenNotice);
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    // Where a desktop session keeps its bus, an empty folder.
    TempFolder runtime;
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path().string()));
    ScriptedDialogs dialogs;
    CapturedStderr captured;
    {
        TMainForm form({}, &dialogs);
        form.show();
        Part<QToolButton>(form, "btnNext")->click(); // nothing to play: nothing happens
        QCoreApplication::processEvents();
        form.close();
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(captured.text(), "");
    qInstallMessageHandler(nextHandler);
    EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
    for (const ScriptedDialogs::Asked& asked : dialogs.asked)
        EXPECT_NE(asked.what, "errorBox") << asked.text;
}

} // namespace
} // namespace kavro
