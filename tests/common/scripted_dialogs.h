#pragma once

#include "import/import_info.h"
#include "import/import_tracks.h"
#include "ui/main/window_dialogs.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavro {

// Answers the program's questions from a script and records what was asked, so commands
// can be driven and checked without windows.
class ScriptedDialogs : public WindowDialogs {
public:
    struct Asked {
        std::string what; // "messageBox", "messageDialog", "errorBox", "open", "save", "input",
                          // "edit", "setup", "pickFolder"
        std::string text;
        int kind = 0;
        DialogButtons buttons = 0;
        int focus = -1;
    };

    std::deque<DialogResult> answers;             // result codes for messageBox/messageDialog
    std::deque<std::optional<std::string>> names; // open, save and input answers
    struct Edit {
        std::string artist, album, track;
    };

    std::deque<std::optional<Edit>> edits; // editTrack answers; none for Cancel
    // The setup dialog: acts on the editor as the user would and answers whether OK closed it.
    std::function<bool(SetupEditor&)> setup;
    std::deque<std::optional<std::string>> folders; // pickFolder answers; none for Cancel
    std::vector<Asked> asked;
    // Runs while a messageDialog question is open, before it is answered (the user inserting a
    // CD, say).
    std::function<void(const std::string& text)> onMessageDialog;
    std::vector<FileDialogRequest> fileRequests; // open and save, in order

    DialogResult messageBox(const std::string& text, MessageKind kind,
                            DialogButtons buttons) override {
        asked.push_back({"messageBox", text, int(kind), buttons});
        // A notice with only OK needs no scripted answer.
        if (buttons == ButtonBit(DialogButton::OK) && answers.empty())
            return ResultOK;
        return next();
    }
    // Asked as a messageDialog; present is kept for the test to ask (the window asks it every
    // second).
    DialogResult askForFile(const std::string& text,
                            const std::function<bool()>& present) override {
        filePresent = present;
        return messageDialog(text, DialogKind::Error,
                             ButtonBit(DialogButton::Retry) | ButtonBit(DialogButton::Cancel),
                             DialogButton::Retry, 0);
    }
    std::function<bool()> filePresent; // of the last askForFile

    DialogResult messageDialog(const std::string& text, DialogKind kind, DialogButtons buttons,
                               DialogButton focusButton, int) override {
        asked.push_back({"messageDialog", text, int(kind), buttons, int(focusButton)});
        if (onMessageDialog)
            onMessageDialog(text);
        return next();
    }
    void errorBox(const std::string& message) override { asked.push_back({"errorBox", message}); }
    std::optional<std::string> openFileName(const FileDialogRequest& request) override {
        asked.push_back({"open", request.title});
        fileRequests.push_back(request);
        return nextName();
    }
    std::optional<std::string> saveFileName(const FileDialogRequest& request) override {
        asked.push_back({"save", request.title});
        fileRequests.push_back(request);
        return nextName();
    }
    std::vector<std::string> inputInitials; // the text each input prompt offered
    std::optional<std::string> inputText(const std::string& caption, const std::string& prompt,
                                         const std::string& initial) override {
        asked.push_back({"input", caption + "|" + prompt});
        inputInitials.push_back(initial);
        return nextName();
    }
    bool editTrack(const std::string& fileName, std::string& artist, std::string& album,
                   std::string& track) override {
        asked.push_back({"edit", fileName + "|" + artist + "|" + album + "|" + track});
        if (edits.empty())
            throw std::logic_error("unscripted edit");
        const std::optional<Edit> edit = edits.front();
        edits.pop_front();
        if (!edit)
            return false;
        artist = edit->artist;
        album = edit->album;
        track = edit->track;
        return true;
    }

    struct Progress {
        std::int64_t done, total;
        std::string text;
    };
    std::vector<std::string> progressTitles; // each start, in order
    std::vector<Progress> progress;          // each report, in order
    int progressOpen = 0;                    // started and not yet ended
    int cancelAtReport = -1;                 // the report (from 0) at which Cancel is chosen
    // Runs at each report, with its number from 0, before it is answered (a disc taken out
    // while the work runs, say).
    std::function<void(int report)> onProgress;

    void startProgress(const std::string& title) override {
        progressTitles.push_back(title);
        ++progressOpen;
    }
    bool showProgress(std::int64_t done, std::int64_t total, const std::string& text) override {
        progress.push_back({done, total, text});
        if (onProgress)
            onProgress(static_cast<int>(progress.size()) - 1);
        return cancelAtReport < 0 || static_cast<int>(progress.size()) <= cancelAtReport;
    }
    void endProgress() override { --progressOpen; }
    bool showSetup(SetupEditor& editor) override {
        asked.push_back({"setup", ""});
        if (!setup)
            throw std::logic_error("unscripted setup");
        return setup(editor);
    }
    std::optional<std::string> pickFolder(const std::string& start) override {
        asked.push_back({"pickFolder", start});
        if (folders.empty())
            throw std::logic_error("unscripted folder picker");
        auto folder = folders.front();
        folders.pop_front();
        return folder;
    }

    // The import dialogs: each script plays the user's part on the dialog's logic; without one
    // an import dialog is a fault of the test.
    std::function<void(TImportInfo&)> importInfoScript;
    std::function<void(TImportTracks&)> importTracksScript;
    void importInfo(TImportInfo& dialog) override {
        asked.push_back({"importInfo", "Import new Tracks"});
        if (!importInfoScript)
            throw std::logic_error("unscripted import source dialog");
        importInfoScript(dialog);
    }
    void importTracks(TImportTracks& dialog) override {
        asked.push_back({"importTracks", dialog.Caption});
        if (!importTracksScript)
            throw std::logic_error("unscripted import tracks dialog");
        importTracksScript(dialog);
    }

    // The print dialog: the script plays the printer the user chose, or cancels with none.
    std::function<bool(const std::function<void(QPagedPaintDevice&)>&)> printer;
    bool print(const std::string& document,
               const std::function<void(QPagedPaintDevice&)>& paint) override {
        asked.push_back({"print", document});
        if (!printer)
            throw std::logic_error("unscripted print dialog");
        return printer(paint);
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const Asked& a : asked)
            result.push_back(a.text);
        return result;
    }

private:
    DialogResult next() {
        if (answers.empty())
            throw std::logic_error("unscripted question");
        const DialogResult answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> nextName() {
        if (names.empty())
            throw std::logic_error("unscripted file or text prompt");
        auto name = names.front();
        names.pop_front();
        return name;
    }
};

} // namespace kavro
