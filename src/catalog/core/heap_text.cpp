/*
 * Creates, shares and frees the pieces behind names; the count in a piece's first byte decides
 * when it returns to the pool.
 */
#include "catalog/core/heap_text.h"

#include <cstring>

namespace kavro {

HeapText::HeapText(std::string_view text) {
    if (text.empty())
        return;
    const std::size_t length = text.size() < MaxLength ? text.size() : MaxLength;
    auto* data = static_cast<unsigned char*>(TextPool().allocate(length + 2));
    // Counts the other holders, so zero means a single one.
    data[0] = 0;
    data[1] = static_cast<unsigned char>(length);
    std::memcpy(data + 2, text.data(), length);
    at_ = TextPool().offsetOf(data);
}

HeapText::HeapText(const HeapText& other) {
    // The count is one byte: with 255 other sharers it is full, and the next copy gets a piece of
    // its own.
    if (other.at_ && other.data()[0] == MostSharers) {
        *this = HeapText(other.view());
        return;
    }
    at_ = other.at_;
    if (at_)
        ++data()[0];
}

HeapText& HeapText::operator=(const HeapText& other) {
    if (this != &other)
        *this = HeapText(other);
    return *this;
}

HeapText& HeapText::operator=(HeapText&& other) noexcept {
    if (this != &other) {
        release();
        at_ = other.at_;
        other.at_ = 0;
    }
    return *this;
}

void HeapText::release() {
    if (!at_)
        return;
    unsigned char* data = this->data();
    // The last holder gives back the same length + 2 bytes that were allocated.
    if (data[0] > 0)
        --data[0];
    else
        TextPool().release(data, std::size_t(data[1]) + 2);
    at_ = 0;
}

} // namespace kavro
