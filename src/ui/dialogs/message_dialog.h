#pragma once

#include "catalog/core/user_dialogs.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <string_view>

class QPushButton;

namespace kavro {

// The program's own question window, built for one call: an optional system icon, the message
// wrapped at half the screen width and a centred row of the chosen buttons.
class TMessageForm : public QDialog {
    Q_OBJECT

public:
    TMessageForm(std::string_view text, DialogKind kind, DialogButtons buttons,
                 DialogButton focusButton, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    QPushButton* cancelButton_ = nullptr;
};

// Shows the question modally and answers the result code of the button that closed it; the
// close box answers ResultCancel, Escape the cancel button's code. With retryWhen, that is asked
// once a second, and the question closes as Retry once it answers true.
DialogResult MessageDialog(std::string_view text, DialogKind kind, DialogButtons buttons,
                           DialogButton focusButton, int helpContext, QWidget* parent = nullptr,
                           const std::function<bool()>& retryWhen = {});

// A stored message for display: bytes decoded, and a carriage return, alone or before a line
// feed, read as a line break as the original platform did.
QString MessageText(std::string_view text);

} // namespace kavro
