#pragma once

#include <cstddef>
#include <string>

namespace kavro {

// A named pipe for a writer that takes only a file name (a library writing its output into a
// file), read here while it is written: nothing is stored on a disk. It lives in a folder of
// its own in the system's temporary folder, removed with it. The pipe is open for reading from
// its creation, so a writer that opens it never waits; the writer may close it and another
// open it again.
class NamedPipe {
public:
    NamedPipe();
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    // False when it could not be made; error() then tells why.
    bool created() const { return fd_ >= 0; }
    int error() const { return error_; } // the errno of the failure
    const std::string& name() const { return name_; }

    // Appends what the writer puts next to text, waiting for it; false once the writer has
    // closed the pipe and everything it wrote is read, or on an error. Call it only while a
    // writer has the pipe open or has written to it since the last end.
    bool readMore(std::string& text);

private:
    int fd_ = -1;
    int capacity_ = 0; // bytes the pipe holds
    int error_ = 0;
    std::string folder_;
    std::string name_;
};

} // namespace kavro
