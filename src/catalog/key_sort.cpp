#include "catalog/key_sort.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kavro {

namespace {

// Turns A to Z into a to z in eight bytes at once, leaving every other byte as it is.
std::uint64_t FoldEight(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t high = 0x8080808080808080ull;
    const std::uint64_t low7 = x & ~high;
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * ones;
    const std::uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * ones;
    const std::uint64_t upper = (atLeastA ^ aboveZ) & ~x & high;
    return x ^ (upper >> 2);
}

} // namespace

void KeySort::sort() {
    std::size_t i = 0;
    for (; i + 8 <= keys_.size(); i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, keys_.data() + i, 8);
        eight = FoldEight(eight);
        std::memcpy(keys_.data() + i, &eight, 8);
    }
    for (; i < keys_.size(); ++i)
        if (keys_[i] >= 'A' && keys_[i] <= 'Z')
            keys_[i] = static_cast<char>(keys_[i] + 32);
    // Eight key bytes from a place on, as a number that compares as the bytes do.
    auto number = [this](const Entry& entry, std::uint32_t from) {
        if (from + 8 <= entry.length) {
            std::uint64_t value;
            std::memcpy(&value, keys_.data() + entry.offset + from, 8);
            if constexpr (std::endian::native == std::endian::little)
                value = __builtin_bswap64(value);
            return value;
        }
        std::uint64_t value = 0;
        for (std::uint32_t k = from; k < from + 8; ++k) {
            const auto byte =
                k < entry.length ? static_cast<unsigned char>(keys_[entry.offset + k]) : 0u;
            value = (value << 8) | byte;
        }
        return value;
    };
    for (Entry& entry : entries_) {
        entry.prefix = number(entry, 0);
        entry.prefix2 = number(entry, 8);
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
    if (a.prefix2 != b.prefix2)
        return a.prefix2 < b.prefix2 ? -1 : 1;
    const std::uint32_t shorter = std::min(a.length, b.length);
    if (shorter > 16) {
        const int order =
            std::memcmp(keys_.data() + a.offset + 16, keys_.data() + b.offset + 16, shorter - 16);
        if (order != 0)
            return order;
    }
    return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
}

bool KeySort::sameKey(std::size_t n, std::size_t m) const {
    return compare(entries_[n], entries_[m]) == 0;
}

} // namespace kavro
