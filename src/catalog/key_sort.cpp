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
    auto before = [this](const Entry& a, const Entry& b) { return this->before(a, b); };
    // Catalogues are kept in artist order, so the common case is a list already in order.
    if (!std::is_sorted(entries_.begin(), entries_.end(), before))
        std::stable_sort(entries_.begin(), entries_.end(), before); // fewer comparisons
}

// A total order: equal keys are told apart by their place in the given order.
bool KeySort::before(const Entry& a, const Entry& b) const {
    const int order = compare(a, b);
    if (order != 0)
        return order < 0;
    return reversed_ ? a.item > b.item : a.item < b.item;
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
