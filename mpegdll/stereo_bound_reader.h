// A reader between a source and libmpg123 that lowers the joint-stereo bound of a Layer II
// frame header to the frame's subband limit, when the bound lies above it.
//
// libmpg123's Layer II decoder lowers such a bound itself, and then writes "Truncating stereo
// boundary to sideband limit." to standard error, whatever its flags say; low bit rates and
// damaged files have such headers. The header mended here decodes to the same samples, and
// nothing is written. libmpg123 reads a frame header as four bytes, or one byte at a time while
// it looks for one; a header is mended when such a read completes it, so the bytes inside a
// frame are never touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace kavro::mpegdll {

// A header with its joint-stereo bound in range: the header itself when it needs no mending.
uint32_t mend_stereo_bound(uint32_t header);

class StereoBoundReader {
public:
    using ReadProc = ssize_t (*)(void* source, void* buffer, size_t count);
    using SeekProc = off_t (*)(void* source, off_t offset, int whence);

    StereoBoundReader(void* source, ReadProc read, SeekProc seek)
        : source_(source), read_(read), seek_(seek) {}

    // The source has been rewound by other means.
    void forget() {
        known_ = 0;
        position_ = -1;
    }

    // libmpg123's reader interface; the handle is the StereoBoundReader.
    static ssize_t read(void* self, void* buffer, size_t count);
    static off_t lseek(void* self, off_t offset, int whence);

private:
    void* source_;
    ReadProc read_;
    SeekProc seek_;
    uint32_t last_ = 0;   // the last four bytes read, oldest first
    int known_ = 0;       // how many of them were read one after another, up to 4
    off_t position_ = -1; // where the source stands; -1 before the first seek
};

} // namespace kavro::mpegdll
