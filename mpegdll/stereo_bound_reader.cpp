#include "stereo_bound_reader.h"

#include <algorithm>

namespace kavro::mpegdll {

namespace {

constexpr uint32_t sync_bits = 0xffe00000;

unsigned field(uint32_t header, int shift, unsigned mask) {
    return (header >> shift) & mask;
}

} // namespace

// MPEG-1 Layer II in joint stereo: the bound is 4, 8, 12 or 16 subbands (mode extension 0 to
// 3). The subband limit is 27 or 30 except at 16 to 48 kbit/s per channel (bit rate indices 1
// to 6), where it is 8 at 44.1 and 48 kHz and 12 at 32 kHz.
uint32_t mend_stereo_bound(uint32_t header) {
    const bool mpeg1_layer2 =
        (header & sync_bits) == sync_bits && field(header, 19, 3) == 3 && field(header, 17, 3) == 2;
    const unsigned bitrate = field(header, 12, 15);
    const unsigned rate = field(header, 10, 3);
    const bool joint_stereo = field(header, 6, 3) == 1;
    if (!mpeg1_layer2 || !joint_stereo || bitrate < 1 || bitrate > 6 || rate > 2)
        return header;
    const unsigned limit = rate == 2 ? 12 : 8;
    if (4 * field(header, 4, 3) + 4 <= limit)
        return header;
    const unsigned extension = limit / 4 - 1;
    return (header & ~(3u << 4)) | (extension << 4);
}

ssize_t StereoBoundReader::read(void* self, void* buffer, size_t count) {
    auto& r = *static_cast<StereoBoundReader*>(self);
    const ssize_t got = r.read_(r.source_, buffer, count);
    if (got <= 0)
        return got;
    if (r.position_ >= 0)
        r.position_ += got;
    auto* bytes = static_cast<unsigned char*>(buffer);
    const auto size = static_cast<size_t>(got);
    for (size_t i = size > 4 ? size - 4 : 0; i < size; ++i)
        r.last_ = r.last_ << 8 | bytes[i];
    r.known_ = static_cast<int>(std::min<size_t>(static_cast<size_t>(r.known_) + size, 4));
    if ((size == 4 || size == 1) && r.known_ == 4) {
        const uint32_t mended = mend_stereo_bound(r.last_);
        r.last_ = mended;
        bytes[size - 1] = static_cast<unsigned char>(mended);
    }
    return got;
}

off_t StereoBoundReader::lseek(void* self, off_t offset, int whence) {
    auto& r = *static_cast<StereoBoundReader*>(self);
    const off_t position = r.seek_(r.source_, offset, whence);
    // Asking where the source stands keeps what was read before.
    if (position < 0 || position != r.position_)
        r.known_ = 0;
    r.position_ = position;
    return position;
}

} // namespace kavro::mpegdll
