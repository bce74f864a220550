#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kavro {

// Sorts items by text keys compared without regard to letter case. Items are first sorted by
// the first sixteen bytes of their folded keys, held as two numbers; only items that share
// those are then told apart by their whole keys, built again for just them. So sorting many long
// keys stays cheap and never holds all keys at once; items that are in order already cost one
// pass. A large sort runs on a few threads.
class KeySort {
public:
    // Where items with equal keys go: in the order given, or in its reverse.
    enum class EqualKeys { InOrder, Reversed };

    // appendKey(i, buffer) appends the key of item i to buffer. It may be asked more than once,
    // and for a large count on a few threads at once, so it must only read what it is given.
    using AppendKey = std::function<void(std::size_t item, std::string& buffer)>;

    KeySort(std::size_t count, const AppendKey& appendKey,
            EqualKeys equalKeys = EqualKeys::InOrder);

    std::size_t size() const { return entries_.size(); }
    // The item at place n of the sorted order.
    std::size_t item(std::size_t n) const { return entries_[n].item; }
    // Whether places n and n + 1 of the sorted order have equal keys.
    bool sameKeyAsNext(std::size_t n) const { return entries_[n].sameAsNext; }

private:
    struct Entry {
        std::uint64_t prefix;     // key bytes 0 to 7 as a number, zero-padded
        std::uint64_t nextPrefix; // key bytes 8 to 15
        std::uint32_t item;
        bool sameAsNext;
    };

    // Orders places [first, last), whose keys share their first sixteen bytes, by whole keys.
    void sortByWholeKeys(std::size_t first, std::size_t last, const AppendKey& appendKey,
                         std::string& keys);
    bool itemBefore(std::uint32_t a, std::uint32_t b) const { return reversed_ ? a > b : a < b; }

    bool reversed_;
    std::vector<Entry> entries_;
};

} // namespace kavro
