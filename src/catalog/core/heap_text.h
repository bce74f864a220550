#pragma once

#include "catalog/core/slab_pool.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavro {

// A name held in one piece of the text pool of exactly its length + 2 bytes (a count of the
// other texts sharing it, a length byte, then the characters), or in none at all when empty,
// and named by the piece's 32-bit offset. A text is never changed in place, so a copy shares the
// piece: the tracks of one artist or album can hold their name once, and a large catalogue
// costs at most its names.
class HeapText {
public:
    static constexpr std::size_t MaxLength = 255;

    HeapText() = default;
    explicit HeapText(std::string_view text); // keeps the first 255 characters
    ~HeapText() { release(); }
    HeapText(const HeapText& other);
    HeapText(HeapText&& other) noexcept : at_(other.at_) { other.at_ = 0; }
    HeapText& operator=(const HeapText& other);
    HeapText& operator=(HeapText&& other) noexcept;

    std::string_view view() const { return ViewAt(at_); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return at_ == 0; }
    // Bytes of the piece this text holds or shares.
    std::size_t allocated() const { return at_ ? std::size_t(data()[1]) + 2 : 0; }
    void release();
    // The piece's place in the text pool, 0 for none, and the text at a place: for a holder
    // that keeps the place while the text lives, instead of a copy of it.
    std::uint32_t place() const { return at_; }
    static std::string_view ViewAt(std::uint32_t place) {
        if (!place)
            return {};
        const auto* data = reinterpret_cast<const unsigned char*>(TextPool().at(place));
        return {reinterpret_cast<const char*>(data + 2), data[1]};
    }

private:
    static constexpr unsigned char MostSharers = 255;

    unsigned char* data() const { return reinterpret_cast<unsigned char*>(TextPool().at(at_)); }

    std::uint32_t at_ = 0;
};

static_assert(sizeof(HeapText) == 4);

} // namespace kavro
