#include "catalog/core/key_sort.h"

#include "catalog/core/slices.h"
#include "catalog/core/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace kavro {

namespace {

// Turns A to Z into a to z in eight bytes at once, leaving every other byte as it is.
std::uint64_t FoldEight(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t high = 0x8080808080808080ull;
    const std::uint64_t lowBits = x & ~high;
    const std::uint64_t atLeastA = lowBits + (0x80 - 'A') * ones;
    const std::uint64_t aboveZ = lowBits + (0x80 - 'Z' - 1) * ones;
    const std::uint64_t upper = (atLeastA ^ aboveZ) & ~x & high;
    return x ^ (upper >> 2);
}

// Folds the text from a place on, up to a length, to lower case.
void Fold(std::string& text, std::size_t from, std::size_t length = std::string::npos) {
    const std::size_t end =
        std::min(text.size(), length == std::string::npos ? text.size() : from + length);
    std::size_t i = from;
    for (; i + 8 <= end; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, text.data() + i, 8);
        eight = FoldEight(eight);
        std::memcpy(text.data() + i, &eight, 8);
    }
    for (; i < end; ++i)
        text[i] = LowerChar(text[i]);
}

// Eight key bytes from a place on, as a number that compares as the bytes do.
std::uint64_t Number(std::string_view key, std::size_t from) {
    if (from + 8 <= key.size()) {
        std::uint64_t value;
        std::memcpy(&value, key.data() + from, 8);
        if constexpr (std::endian::native == std::endian::little)
            value = __builtin_bswap64(value);
        return value;
    }
    std::uint64_t value = 0;
    for (std::size_t k = from; k < from + 8; ++k)
        value = (value << 8) | (k < key.size() ? static_cast<unsigned char>(key[k]) : 0u);
    return value;
}

constexpr std::size_t PrefixLength = 16; // the bytes of the two prefix numbers
// Fewer keys are sorted quicker than threads start.
constexpr std::size_t SliceAtLeast = 1 << 14;

// Sorts by a total order (so the result is the one a single sort gives): slices at once, then
// pairs of sorted runs merged, again at once.
template <typename Entry, typename Before>
void SortInSlices(std::vector<Entry>& entries, const Before& before) {
    InSlices(entries.size(), SliceAtLeast, [&](std::size_t first, std::size_t last) {
        std::sort(entries.begin() + first, entries.begin() + last, before);
    });
    std::vector<std::size_t> bounds;
    const std::size_t slices = SliceCount(entries.size(), SliceAtLeast);
    for (std::size_t s = 0; s <= slices; ++s)
        bounds.push_back(entries.size() * s / slices);
    std::vector<Entry> merged(entries.size());
    while (bounds.size() > 2) {
        const std::size_t pairs = (bounds.size() - 1) / 2;
        InSlices(pairs, 1, [&](std::size_t firstPair, std::size_t lastPair) {
            for (std::size_t p = firstPair; p < lastPair; ++p) {
                const auto at = [&](std::size_t k) { return entries.begin() + bounds[k]; };
                std::merge(at(2 * p), at(2 * p + 1), at(2 * p + 1), at(2 * p + 2),
                           merged.begin() + bounds[2 * p], before);
            }
        });
        // A run left without a partner keeps its place.
        if ((bounds.size() - 1) % 2 == 1)
            std::copy(entries.begin() + bounds[bounds.size() - 2], entries.end(),
                      merged.begin() + bounds[bounds.size() - 2]);
        entries.swap(merged);
        std::vector<std::size_t> joined;
        for (std::size_t k = 0; k < bounds.size(); k += 2)
            joined.push_back(bounds[k]);
        if (joined.back() != bounds.back())
            joined.push_back(bounds.back());
        bounds.swap(joined);
    }
}

bool SamePrefix(const auto& a, const auto& b) {
    return a.prefix == b.prefix && a.nextPrefix == b.nextPrefix;
}

} // namespace

KeySort::KeySort(std::size_t count, const AppendKey& appendKey, EqualKeys equalKeys)
    : reversed_(equalKeys == EqualKeys::Reversed) {
    entries_.resize(count);
    InSlices(count, SliceAtLeast, [&](std::size_t first, std::size_t last) {
        std::string key;
        for (std::size_t i = first; i < last; ++i) {
            key.clear();
            appendKey(i, key);
            Fold(key, 0, PrefixLength);
            entries_[i] = {Number(key, 0), Number(key, 8), static_cast<std::uint32_t>(i), false};
        }
    });
    auto before = [this](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (a.nextPrefix != b.nextPrefix)
            return a.nextPrefix < b.nextPrefix;
        return itemBefore(a.item, b.item);
    };
    // Catalogues are kept in artist order, so the common case is a list already in order.
    if (!std::is_sorted(entries_.begin(), entries_.end(), before))
        SortInSlices(entries_, before);
    // Each slice takes the groups of equal prefixes that begin in it.
    auto groupStart = [this](std::size_t n) {
        while (n > 0 && n < entries_.size() && SamePrefix(entries_[n - 1], entries_[n]))
            ++n;
        return n;
    };
    InSlices(count, SliceAtLeast, [&](std::size_t sliceFirst, std::size_t sliceLast) {
        std::string keys;
        const std::size_t end = groupStart(sliceLast);
        for (std::size_t first = groupStart(sliceFirst), last; first < end; first = last) {
            for (last = first + 1;
                 last < entries_.size() && SamePrefix(entries_[first], entries_[last]); ++last) {
            }
            if (last - first > 1)
                sortByWholeKeys(first, last, appendKey, keys);
        }
    });
}

void KeySort::sortByWholeKeys(std::size_t first, std::size_t last, const AppendKey& appendKey,
                              std::string& keys) {
    struct Keyed {
        std::size_t offset;
        std::size_t length;
        std::uint32_t item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(last - first);
    keys.clear();
    for (std::size_t n = first; n < last; ++n) {
        const std::size_t start = keys.size();
        appendKey(entries_[n].item, keys);
        Fold(keys, start);
        keyed.push_back({start, keys.size() - start, entries_[n].item});
    }
    // The first sixteen bytes are alike but for the zeros that pad a short key.
    auto compare = [&keys](const Keyed& a, const Keyed& b) {
        const int order = std::memcmp(keys.data() + a.offset, keys.data() + b.offset,
                                      std::min(a.length, b.length));
        if (order != 0)
            return order;
        return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
    };
    auto before = [&](const Keyed& a, const Keyed& b) {
        const int order = compare(a, b);
        return order != 0 ? order < 0 : itemBefore(a.item, b.item);
    };
    if (!std::is_sorted(keyed.begin(), keyed.end(), before))
        std::sort(keyed.begin(), keyed.end(), before);
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        entries_[first + k].item = keyed[k].item;
        entries_[first + k].sameAsNext =
            k + 1 < keyed.size() && compare(keyed[k], keyed[k + 1]) == 0;
    }
}

} // namespace kavro
