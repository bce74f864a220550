#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace kavro {

// Kinds of the program's own question window; the kind gives title and icon.
enum class DialogKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Buttons in the order they stand in a button row.
enum class DialogButton { Yes = 0, No, OK, Cancel, Abort, Retry, Ignore, All, Help };

// A set of buttons: bit n stands for button n.
using DialogButtons = std::uint16_t;

constexpr DialogButtons ButtonBit(DialogButton button) {
    return static_cast<DialogButtons>(1u << static_cast<unsigned>(button));
}

// Result codes of the buttons that close a question.
enum DialogResult : int {
    ResultNone = 0,
    ResultOK = 1,
    ResultCancel = 2,
    ResultAbort = 3,
    ResultRetry = 4,
    ResultIgnore = 5,
    ResultYes = 6,
    ResultNo = 7,
    ResultAll = 8,
};

// Kinds of the standard message box; each has a fixed title.
enum class MessageKind { Information, Confirm, Error, Warning };

struct FileDialogRequest {
    std::string title;
    std::string filter;           // e.g. "Selection files (*.m3c)"
    std::string defaultExtension; // without the dot
    std::string initialName;
    bool askOverwrite = false;
    std::string initialFolder; // where the dialog opens; the platform's choice when empty
    bool programsOnly = false; // list only the files the user may run
};

// The questions and notices every subsystem may put to the user; a subsystem's own dialogs
// have small interfaces beside its logic. The window implements them all with real dialogs;
// tests script the answers. Texts are the program's 8-bit texts.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // Standard message box; buttons from OK, Yes, No and Cancel. Answers a result code.
    virtual DialogResult messageBox(const std::string& text, MessageKind kind,
                                    DialogButtons buttons) = 0;

    // The program's own question, with the keyboard focus on a chosen button.
    virtual DialogResult messageDialog(const std::string& text, DialogKind kind,
                                       DialogButtons buttons, DialogButton focusButton,
                                       int helpContext) = 0;

    // An error that escaped a command.
    virtual void errorBox(const std::string& message) = 0;

    virtual std::optional<std::string> openFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFileName(const FileDialogRequest& request) = 0;

    // A one-line text prompt; no answer when cancelled.
    virtual std::optional<std::string> inputText(const std::string& caption,
                                                 const std::string& prompt,
                                                 const std::string& initial) = 0;
};

// Shows an error that escaped a command or an event handler in the error box.
void ShowEscapedError(const std::exception_ptr& error, UserDialogs& dialogs);

} // namespace kavro
