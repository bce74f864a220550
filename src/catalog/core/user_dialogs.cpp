/*
 * Puts common questions and notices to the user through the UserDialogs interface, reducing its
 * result codes to a plain yes or no.
 */
#include "catalog/core/user_dialogs.h"

namespace kavro {

bool Confirmed(UserDialogs& dialogs, const std::string& question) {
    return dialogs.messageBox(question, MessageKind::Confirm,
                              ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No)) ==
           ResultYes;
}

void Tell(UserDialogs& dialogs, const std::string& text, MessageKind kind) {
    dialogs.messageBox(text, kind, ButtonBit(DialogButton::OK));
}

void ShowEscapedError(const std::exception_ptr& error, UserDialogs& dialogs) {
    try {
        // Rethrowing is the way to reach the stored exception's type; error must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& escaped) {
        dialogs.errorBox(escaped.what());
    } catch (...) {
        dialogs.errorBox("Unknown error");
    }
}

} // namespace kavro
