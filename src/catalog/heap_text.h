#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavro {

// A name held in one allocation of exactly its length + 1 bytes (a length byte, then the
// characters), or in none at all when empty, so a large catalogue costs only its names.
class HeapText {
public:
    static constexpr std::size_t MaxLength = 255;

    HeapText() = default;
    explicit HeapText(std::string_view text); // keeps the first 255 characters
    ~HeapText() { release(); }
    HeapText(const HeapText& other) : HeapText(other.view()) {}
    HeapText(HeapText&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    HeapText& operator=(const HeapText& other);
    HeapText& operator=(HeapText&& other) noexcept;

    std::string_view view() const {
        return data_ ? std::string_view(reinterpret_cast<const char*>(data_ + 1), data_[0])
                     : std::string_view();
    }
    std::string str() const { return std::string(view()); }
    bool empty() const { return data_ == nullptr; }
    // Bytes this text holds on the heap.
    std::size_t allocated() const { return data_ ? std::size_t(data_[0]) + 1 : 0; }
    void release();

private:
    unsigned char* data_ = nullptr;
};

static_assert(sizeof(HeapText) == 8);

} // namespace kavro
