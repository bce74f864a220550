/*
 * Makes, shares and frees the blocks behind the texts. Copies only raise the count in byte 0, and
 * each release lowers it or frees the block.
 */
#include "catalog/heap_text.h"

#include "catalog/slab_pool.h"

#include <cstring>

namespace kavro {

HeapText::HeapText(std::string_view text) {
    if (text.empty())
        return;
    const std::size_t length = text.size() < MaxLength ? text.size() : MaxLength;
    data_ = static_cast<unsigned char*>(TextPool().allocate(length + 2));
    data_[0] = 0;
    data_[1] = static_cast<unsigned char>(length);
    std::memcpy(data_ + 2, text.data(), length);
}

HeapText::HeapText(const HeapText& other) {
    // One byte counts at most 255 other sharers. One more would wrap it to 0, and the next release
    // would free a block still in use, so this copy gets its own.
    if (other.data_ && other.data_[0] == MostSharers) {
        *this = HeapText(other.view());
        return;
    }
    data_ = other.data_;
    if (data_)
        ++data_[0];
}

HeapText& HeapText::operator=(const HeapText& other) {
    if (this != &other)
        *this = HeapText(other);
    return *this;
}

HeapText& HeapText::operator=(HeapText&& other) noexcept {
    if (this != &other) {
        release();
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

void HeapText::release() {
    if (data_ && data_[0] > 0)
        --data_[0];
    else if (data_)
        TextPool().release(data_, allocated());
    data_ = nullptr;
}

} // namespace kavro
