/*
 * Adapts a set of caller-supplied callbacks to the read and lseek functions of a decoder's reader
 * interface. The constructor opens the stream and obtains the context handed to every later
 * callback, and the destructor closes it. Sizes and offsets cross the callbacks as 32-bit numbers,
 * so values are clamped or range checked before narrowing, and failed calls come back as -1.
 */
#include "stream_source.h"

#include "failure.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace kavro::mpegdll {

StreamSource::StreamSource(const StreamCallbacks& callbacks) : callbacks_(callbacks) {
    // Checked before the open call: a constructor that fails here runs no destructor, so close is
    // not called for a stream that was never opened.
    if (!callbacks_.open || !callbacks_.read || !callbacks_.close)
        fail(MPEGDLL_ERR_INPUT);
    uint8_t nonseekable = 0;
    callbacks_.open(callbacks_.user, &nonseekable, &context_);
    seekable_ = nonseekable == 0 && callbacks_.seek;
}

StreamSource::~StreamSource() {
    callbacks_.close(callbacks_.user, context_);
}

int64_t StreamSource::size() const {
    int32_t bytes = -1;
    if (callbacks_.size)
        callbacks_.size(callbacks_.user, context_, &bytes);
    return bytes;
}

bool StreamSource::rewind() {
    if (seekable_)
        return lseek(this, 0, SEEK_SET) == 0;
    if (!callbacks_.restart)
        return false;
    uint8_t ok = 0;
    callbacks_.restart(callbacks_.user, context_, &ok);
    return ok != 0;
}

ssize_t StreamSource::read(void* self, void* buffer, size_t count) {
    auto& s = *static_cast<StreamSource*>(self);
    const auto wanted =
        static_cast<int32_t>(std::min<size_t>(count, std::numeric_limits<int32_t>::max()));
    int32_t got = 0;
    uint8_t ok = 0;
    s.callbacks_.read(s.callbacks_.user, s.context_, buffer, wanted, &got, &ok);
    // A count outside 0 to wanted would claim bytes the buffer was not offered for.
    if (!ok || got < 0 || got > wanted)
        return -1;
    return got;
}

off_t StreamSource::lseek(void* self, off_t offset, int whence) {
    auto& s = *static_cast<StreamSource*>(self);
    if (!s.seekable_ || offset < std::numeric_limits<int32_t>::min() ||
        offset > std::numeric_limits<int32_t>::max())
        return -1;
    int32_t method = 0;
    switch (whence) {
    case SEEK_SET:
        method = 0;
        break;
    case SEEK_CUR:
        method = 1;
        break;
    case SEEK_END:
        method = 2;
        break;
    default:
        return -1;
    }
    // Stays -1, a failure, if the callback does not set it.
    int32_t result = -1;
    s.callbacks_.seek(s.callbacks_.user, s.context_, static_cast<int32_t>(offset), method, &result);
    return result < 0 ? -1 : result;
}

} // namespace kavro::mpegdll
