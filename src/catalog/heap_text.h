#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavro {

// A name held in one allocation of exactly its length + 2 bytes (a count of the other texts
// sharing it, a length byte, then the characters), or in none at all when empty. A text is never
// changed in place, so a copy shares the allocation: the tracks of one artist or album can hold
// their name once, and a large catalogue costs at most its names.
class HeapText {
public:
    static constexpr std::size_t MaxLength = 255;

    HeapText() = default;
    explicit HeapText(std::string_view text); // keeps the first 255 characters
    ~HeapText() { release(); }
    HeapText(const HeapText& other);
    HeapText(HeapText&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    HeapText& operator=(const HeapText& other);
    HeapText& operator=(HeapText&& other) noexcept;

    std::string_view view() const {
        return data_ ? std::string_view(reinterpret_cast<const char*>(data_ + 2), data_[1])
                     : std::string_view();
    }
    std::string str() const { return std::string(view()); }
    bool empty() const { return data_ == nullptr; }
    // Bytes of the allocation this text holds or shares.
    std::size_t allocated() const { return data_ ? std::size_t(data_[1]) + 2 : 0; }
    void release();

private:
    static constexpr unsigned char MostSharers = 255;

    unsigned char* data_ = nullptr;
};

static_assert(sizeof(HeapText) == 8);

} // namespace kavro
