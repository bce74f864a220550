#pragma once

#include "catalog/core/user_dialogs.h"

#include <string>

namespace kavro {

// A Yes/No question in the standard confirmation box; yes only for Yes.
inline bool Confirmed(UserDialogs& dialogs, const std::string& question) {
    return dialogs.messageBox(question, MessageKind::Confirm,
                              ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No)) ==
           ResultYes;
}

// A notice with one OK button.
inline void Tell(UserDialogs& dialogs, const std::string& text, MessageKind kind) {
    dialogs.messageBox(text, kind, ButtonBit(DialogButton::OK));
}

} // namespace kavro
