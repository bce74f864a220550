#include "catalog/heap_text.h"

#include "catalog/slab_pool.h"

#include <cstring>

namespace kavro {

HeapText::HeapText(std::string_view text) {
    if (text.empty())
        return;
    const std::size_t length = text.size() < MaxLength ? text.size() : MaxLength;
    data_ = static_cast<unsigned char*>(TextPool().allocate(length + 1));
    data_[0] = static_cast<unsigned char>(length);
    std::memcpy(data_ + 1, text.data(), length);
}

HeapText& HeapText::operator=(const HeapText& other) {
    if (this != &other)
        *this = HeapText(other.view());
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
    if (data_)
        TextPool().release(data_, std::size_t(data_[0]) + 1);
    data_ = nullptr;
}

} // namespace kavro
