#pragma once

#include "catalog/core/user_dialogs.h"

#include <QApplication>

namespace kavro {

// The program's application object. An error that escapes an event handler (a command, a timer
// tick, a window's creation or destruction) ends that handler and is shown in the error box;
// the program then goes on.
class KavroApplication : public QApplication {
    Q_OBJECT

public:
    KavroApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Keeps the toolkit's note that the session has no runtime folder (XDG_RUNTIME_DIR unset, as
// under a bare X server) off standard error; the program keeps nothing there. Every other
// message goes on as before. Called before the application object is made, which gives the note.
void DropRuntimeFolderNotice();

} // namespace kavro
