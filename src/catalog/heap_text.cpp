#include "catalog/heap_text.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace kavro {

HeapText::HeapText(std::string_view text) {
    if (text.empty())
        return;
    const std::size_t length = text.size() < MaxLength ? text.size() : MaxLength;
    data_ = static_cast<unsigned char*>(std::malloc(length + 1));
    if (!data_)
        throw std::bad_alloc();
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
    std::free(data_);
    data_ = nullptr;
}

} // namespace kavro
