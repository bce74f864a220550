// The caller's stream (stream mode) presented to libmpg123 as a replaced reader.
#pragma once

#include "mpegdll.h"

#include <cstdint>
#include <sys/types.h>

namespace kavro::mpegdll {

struct StreamCallbacks {
    mpegdll_open_proc open = nullptr;
    mpegdll_close_proc close = nullptr;
    mpegdll_restart_proc restart = nullptr;
    mpegdll_read_proc read = nullptr;
    mpegdll_seek_proc seek = nullptr;
    mpegdll_size_proc size = nullptr;
    void* user = nullptr;
};

class StreamSource {
public:
    // Calls the open callback; fails with the input error when a required callback is missing.
    explicit StreamSource(const StreamCallbacks& callbacks);
    ~StreamSource();
    StreamSource(const StreamSource&) = delete;
    StreamSource& operator=(const StreamSource&) = delete;

    bool seekable() const { return seekable_; }
    // Size in bytes, -1 when unknown.
    int64_t size() const;
    // Back to the first byte, by seeking or through the rewind callback.
    bool rewind();

    // libmpg123's reader interface; the handle is the StreamSource.
    static ssize_t read(void* self, void* buffer, size_t count);
    static off_t lseek(void* self, off_t offset, int whence);

private:
    StreamCallbacks callbacks_;
    void* context_ = nullptr;
    bool seekable_ = false;
};

} // namespace kavro::mpegdll
