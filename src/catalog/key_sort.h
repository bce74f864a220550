#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavro {

// Sorts items by text keys compared without regard to letter case. Keys are folded once into
// one buffer and compared as bytes, with their first sixteen bytes as two numbers, so sorting many
// long keys stays cheap; items that are in order already cost one pass.
class KeySort {
public:
    // Where items with equal keys go: in the order given, or in its reverse.
    enum class EqualKeys { InOrder, Reversed };

    // appendKey(i, buffer) appends the key of item i to buffer.
    template <typename AppendKey>
    KeySort(std::size_t count, AppendKey appendKey, EqualKeys equalKeys = EqualKeys::InOrder)
        : reversed_(equalKeys == EqualKeys::Reversed) {
        entries_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t start = keys_.size();
            appendKey(i, keys_);
            entries_.push_back({0, 0, static_cast<std::uint32_t>(start),
                                static_cast<std::uint32_t>(keys_.size() - start),
                                static_cast<std::uint32_t>(i)});
        }
        sort();
    }

    std::size_t size() const { return entries_.size(); }
    // The item at place n of the sorted order.
    std::size_t item(std::size_t n) const { return entries_[n].item; }
    // Whether places n and m of the sorted order have equal keys.
    bool sameKey(std::size_t n, std::size_t m) const;

private:
    struct Entry {
        std::uint64_t prefix;  // key bytes 0 to 7 as a number, zero-padded
        std::uint64_t prefix2; // key bytes 8 to 15
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t item;
    };

    void sort();
    int compare(const Entry& a, const Entry& b) const;
    bool before(const Entry& a, const Entry& b) const;

    bool reversed_;
    std::string keys_;
    std::vector<Entry> entries_;
};

} // namespace kavro
