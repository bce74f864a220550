#include "catalog/core/key_sort.h"

#include "catalog/core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kavro {
namespace {

// Keys of every length around the eight- and sixteen-byte steps, with letters of both cases,
// NUL bytes and bytes above 127, checked against a plain comparison. A head of x's and X's makes
// many keys alike in their first sixteen bytes.
std::vector<std::string> RandomKeys(std::mt19937& random, int count, int longestHead = 0) {
    const std::string alphabet = std::string("aAbBzZ@[`{ \t") + '\0' + "\xc4\xe4\x80\xff";
    std::uniform_int_distribution<int> length(0, 20), head(0, longestHead),
        pick(0, int(alphabet.size()) - 1);
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        std::string key;
        for (int n = head(random); n > 0; --n)
            key += n % 3 ? 'x' : 'X';
        for (int n = length(random); n > 0; --n)
            key += alphabet[std::size_t(pick(random))];
        keys.push_back(key);
    }
    return keys;
}

// A few thousand keys are sorted on one thread, a hundred thousand on several, with runs of
// keys alike in their first sixteen bytes across the places where the threads' shares meet.
TEST(KeySortTest, OrdersAsTheCaseInsensitiveComparisonDoes) {
    std::mt19937 random(7);
    struct Case {
        KeySort::EqualKeys equalKeys;
        int count;
        int longestHead;
    };
    for (const Case c :
         {Case{KeySort::EqualKeys::InOrder, 3000, 0}, Case{KeySort::EqualKeys::Reversed, 3000, 0},
          Case{KeySort::EqualKeys::Reversed, 100000, 20}}) {
        const auto equalKeys = c.equalKeys;
        const std::vector<std::string> keys = RandomKeys(random, c.count, c.longestHead);
        const KeySort sort(
            keys.size(), [&](std::size_t i, std::string& buffer) { buffer += keys[i]; }, equalKeys);
        std::vector<std::size_t> expected(keys.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = i;
        const bool reversed = equalKeys == KeySort::EqualKeys::Reversed;
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
            const int order = CompareText(keys[a], keys[b]);
            return order != 0 ? order < 0 : (reversed ? a > b : a < b);
        });
        ASSERT_EQ(sort.size(), keys.size());
        for (std::size_t n = 0; n < keys.size(); ++n) {
            ASSERT_EQ(sort.item(n), expected[n]) << n;
            if (n > 0) {
                EXPECT_EQ(sort.sameKeyAsNext(n - 1),
                          CompareText(keys[expected[n - 1]], keys[expected[n]]) == 0);
            }
        }
    }
}

TEST(KeySortTest, KeepsAListAlreadyInOrder) {
    const std::vector<std::string> keys = {"a", "B", "b", "c"};
    const KeySort sort(
        keys.size(), [&](std::size_t i, std::string& buffer) { buffer += keys[i]; },
        KeySort::EqualKeys::Reversed);
    EXPECT_EQ(sort.item(0), 0u);
    EXPECT_EQ(sort.item(1), 2u); // equal keys, the later first
    EXPECT_EQ(sort.item(2), 1u);
    EXPECT_EQ(sort.item(3), 3u);
}

} // namespace
} // namespace kavro
