#include "conv/stream_header.h"

#include <cstddef>

namespace kavro {
namespace {

constexpr std::size_t Id3v2HeaderSize = 10;
constexpr std::size_t FrameHeaderSize = 4;
constexpr std::size_t VbriOffset = FrameHeaderSize + 32;

unsigned Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(Byte(bytes, at) << 24 | Byte(bytes, at + 1) << 16 |
                                      Byte(bytes, at + 2) << 8 | Byte(bytes, at + 3));
}

bool HasAt(std::string_view bytes, std::size_t at, std::string_view text) {
    return at <= bytes.size() && bytes.substr(at).starts_with(text);
}

// The length of an ID3v2 tag at at, footer included; 0 when there is none.
std::uint64_t Id3v2Size(std::string_view head, std::uint64_t at) {
    if (at > head.size() || head.size() - at < Id3v2HeaderSize || !HasAt(head, at, "ID3"))
        return 0;
    const std::size_t i = static_cast<std::size_t>(at);
    std::uint64_t size = 0;
    for (std::size_t b = 6; b < 10; ++b) {
        if (Byte(head, i + b) & 0x80)
            return 0; // not a synchsafe size: not a tag
        size = size << 7 | Byte(head, i + b);
    }
    const bool footer = (Byte(head, i + 5) & 0x10) != 0;
    return Id3v2HeaderSize + size + (footer ? Id3v2HeaderSize : 0);
}

// Where a Xing or Info header stands after the frame header: past the side information, whose
// size depends on the MPEG version and on mono or not. 0 for what is no layer III header.
std::size_t XingOffset(std::string_view head, std::size_t frame) {
    if (head.size() - frame < FrameHeaderSize || Byte(head, frame) != 0xFF ||
        (Byte(head, frame + 1) & 0xE0) != 0xE0)
        return 0;
    const unsigned version = (Byte(head, frame + 1) >> 3) & 3; // 3: MPEG 1, 1: reserved
    const unsigned layer = (Byte(head, frame + 1) >> 1) & 3;   // 1: layer III
    if (version == 1 || layer != 1)
        return 0;
    const bool mono = (Byte(head, frame + 3) >> 6) == 3;
    if (version == 3)
        return FrameHeaderSize + (mono ? 17 : 32);
    return FrameHeaderSize + (mono ? 9 : 17);
}

} // namespace

std::uint64_t AudioStart(std::string_view head) {
    std::uint64_t start = 0;
    while (const std::uint64_t tag = Id3v2Size(head, start))
        start += tag;
    return start;
}

std::optional<std::uint64_t> StatedAudioBytes(std::string_view head) {
    const std::uint64_t start = AudioStart(head);
    if (start >= head.size())
        return std::nullopt;
    const auto frame = static_cast<std::size_t>(start);
    if (const std::size_t xing = XingOffset(head, frame)) {
        const std::size_t at = frame + xing;
        if ((HasAt(head, at, "Xing") || HasAt(head, at, "Info")) && head.size() - at >= 16) {
            const std::uint32_t flags = BigEndian32(head, at + 4);
            const bool frames = (flags & 1) != 0;
            if (flags & 2)
                return BigEndian32(head, at + (frames ? 12 : 8));
            return std::nullopt;
        }
    }
    const std::size_t vbri = frame + VbriOffset;
    if (HasAt(head, vbri, "VBRI") && head.size() - vbri >= 14)
        return BigEndian32(head, vbri + 10);
    return std::nullopt;
}

} // namespace kavro
