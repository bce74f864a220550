#pragma once

#include <cstdint>
#include <string>

namespace kavro {

// The output's own dialog: the progress of a long piece of work, with Cancel.
class OutputDialogs {
public:
    virtual ~OutputDialogs() = default;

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
    ProgressScope(OutputDialogs& dialogs, const std::string& title) : dialogs_(dialogs) {
        dialogs_.startProgress(title);
    }
    ~ProgressScope() { dialogs_.endProgress(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    bool show(std::int64_t done, std::int64_t total, const std::string& text) {
        return dialogs_.showProgress(done, total, text);
    }

private:
    OutputDialogs& dialogs_;
};

} // namespace kavro
