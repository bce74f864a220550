#pragma once

#include <cstdint>
#include <exception>
#include <functional>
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

// The questions and notices every command may put to the user; a folder with dialogs of its own
// declares a small interface beside its logic. The window implements them all with real dialogs;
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

    // The question for a file that is missing, in messageDialog's Error kind with Retry and
    // Cancel and the focus on Retry; present is asked about once a second while it is up, and
    // once it answers true the question closes by itself as if Retry was chosen (the user has
    // put the CD in, or the folder has appeared).
    virtual DialogResult askForFile(const std::string& text,
                                    const std::function<bool()>& present) = 0;

    // An error that escaped a command.
    virtual void errorBox(const std::string& message) = 0;

    virtual std::optional<std::string> openFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFileName(const FileDialogRequest& request) = 0;

    // A one-line text prompt; no answer when cancelled.
    virtual std::optional<std::string> inputText(const std::string& caption,
                                                 const std::string& prompt,
                                                 const std::string& initial) = 0;
};

// A Yes/No question in the standard confirmation box; yes only for Yes.
bool Confirmed(UserDialogs& dialogs, const std::string& question);

// A notice with one OK button.
void Tell(UserDialogs& dialogs, const std::string& text, MessageKind kind);

// Shows an error that escaped a command or an event handler in the error box.
void ShowEscapedError(const std::exception_ptr& error, UserDialogs& dialogs);

// The progress of a long piece of work, with Cancel.
class ProgressDialogs {
public:
    virtual ~ProgressDialogs() = default;

    // Begins a piece of work under title. Its window shows only once the work has taken longer
    // than about half a second.
    virtual void startProgress(const std::string& title) = 0;
    // done of total units, and a line telling what is being done; the program's windows
    // repaint meanwhile. Answers false once the user has chosen Cancel.
    virtual bool showProgress(std::int64_t done, std::int64_t total, const std::string& text) = 0;
    virtual void endProgress() = 0;
};

// The progress of one piece of work, ended however the work ends.
class ProgressScope {
public:
    ProgressScope(ProgressDialogs& dialogs, const std::string& title) : dialogs_(dialogs) {
        dialogs_.startProgress(title);
    }
    ~ProgressScope() { dialogs_.endProgress(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    bool show(std::int64_t done, std::int64_t total, const std::string& text) {
        return dialogs_.showProgress(done, total, text);
    }

private:
    ProgressDialogs& dialogs_;
};

} // namespace kavro
