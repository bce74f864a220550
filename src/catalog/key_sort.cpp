#include "catalog/key_sort.h"

#include <algorithm>
#include <cstring>

namespace kavro {

void KeySort::sort() {
    for (char& c : keys_)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    for (Entry& entry : entries_) {
        std::uint64_t prefix = 0;
        for (std::uint32_t k = 0; k < 8; ++k) {
            const auto byte =
                k < entry.length ? static_cast<unsigned char>(keys_[entry.offset + k]) : 0u;
            prefix = (prefix << 8) | byte;
        }
        entry.prefix = prefix;
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [this](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
}

int KeySort::compare(const Entry& a, const Entry& b) const {
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix ? -1 : 1;
    const std::uint32_t shorter = std::min(a.length, b.length);
    if (shorter > 8) {
        const int order =
            std::memcmp(keys_.data() + a.offset + 8, keys_.data() + b.offset + 8, shorter - 8);
        if (order != 0)
            return order;
    }
    return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
}

bool KeySort::sameKey(std::size_t n, std::size_t m) const {
    return compare(entries_[n], entries_[m]) == 0;
}

} // namespace kavro
