#pragma once

#include "temp_folder.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace kavro {

// Everything written to the process's standard error, by any library, while it lives; text()
// ends the capture and answers what was written.
class CapturedStderr {
public:
    CapturedStderr() : file_(folder_.file("stderr")) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int target = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(target, STDERR_FILENO);
        close(target);
    }
    ~CapturedStderr() { restore(); }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    std::string text() {
        restore();
        return TempFolder::read(file_);
    }

private:
    void restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    TempFolder folder_;
    std::string file_;
    int saved_ = -1;
};

} // namespace kavro
