#pragma once

#include "catalog/user_dialogs.h"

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

} // namespace kavro
