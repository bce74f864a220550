#pragma once

#include "ui/main/window_dialogs.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

namespace kavro {

// The user's questions as real modal dialogs over a parent window (none for a top-level one).
class ProgressWindow;

class QtUserDialogs : public WindowDialogs {
public:
    explicit QtUserDialogs(QWidget* parent = nullptr);
    ~QtUserDialogs() override;

    DialogResult messageBox(const std::string& text, MessageKind kind,
                            DialogButtons buttons) override;
    DialogResult messageDialog(const std::string& text, DialogKind kind, DialogButtons buttons,
                               DialogButton focusButton, int helpContext) override;
    DialogResult askForFile(const std::string& text, const std::function<bool()>& present) override;
    void errorBox(const std::string& message) override;
    std::optional<std::string> openFileName(const FileDialogRequest& request) override;
    std::optional<std::string> saveFileName(const FileDialogRequest& request) override;
    std::optional<std::string> inputText(const std::string& caption, const std::string& prompt,
                                         const std::string& initial) override;
    bool editTrack(const std::string& fileName, std::string& artist, std::string& album,
                   std::string& track) override;
    void importInfo(TImportInfo& dialog) override;
    void importTracks(TImportTracks& dialog) override;
    void startProgress(const std::string& title) override;
    bool showProgress(std::int64_t done, std::int64_t total, const std::string& text) override;
    void endProgress() override;

    bool showSetup(SetupEditor& setup) override;
    std::optional<std::string> pickFolder(const std::string& start) override;
    bool print(const std::string& document,
               const std::function<void(QPagedPaintDevice&)>& paint) override;

    ProgressWindow* progress() const { return progress_.get(); } // while work runs

private:
    void questionAnswered(); // asked while work runs

    QPointer<QWidget> parent_;
    std::unique_ptr<ProgressWindow> progress_;
};

// The application title: the program file's name without folder and extension, capitalised
// and lower-cased after its first character.
std::string ApplicationTitle(std::string_view programFile);

// The error box's text: a full stop is added when the message's last character sorts after ".".
std::string ErrorBoxText(std::string_view message);

} // namespace kavro
