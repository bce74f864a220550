#include "catalog/core/slab_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace kavro {
namespace {

TEST(SlabPoolTest, PiecesAreNamedByTheirOffsetsAndReusedBySize) {
    SlabPool pool(1);
    void* first = pool.allocate(10);
    void* second = pool.allocate(3);
    EXPECT_NE(pool.offsetOf(first), 0u);
    EXPECT_EQ(pool.at(pool.offsetOf(first)), first);
    EXPECT_EQ(static_cast<char*>(second), static_cast<char*>(first) + 10); // nothing between
    pool.release(second, 3);
    EXPECT_EQ(pool.allocate(3), second);
    EXPECT_EQ(pool.live(), 2u);
}

// Once the last piece is freed the pool starts again from the start of its range, with none of
// the freed pieces kept for reuse.
TEST(SlabPoolTest, EmptiedPoolStartsAfresh) {
    SlabPool pool(8);
    std::vector<void*> pieces;
    for (int i = 0; i < 100000; ++i)
        pieces.push_back(pool.allocate(40));
    const std::uint32_t start = pool.offsetOf(pieces.front());
    for (void* piece : pieces)
        pool.release(piece, 40);
    EXPECT_EQ(pool.live(), 0u);
    void* again = pool.allocate(24);
    EXPECT_EQ(pool.offsetOf(again), start);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again) % 8, 0u);
    std::memset(again, 0xff, 24); // usable again after its pages were given back
}

// Four threads fill the pool at once: every piece is whole and no two overlap; what a filler
// leaves of its chunk goes on to the next one.
TEST(SlabPoolTest, FillersOnSeveralThreadsShareOnePool) {
    SlabPool pool(1);
    constexpr int Threads = 4, Pieces = 50000;
    std::vector<std::vector<char*>> made(Threads);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                const SlabPool::Filler filler(pool);
                for (int i = 0; i < Pieces; ++i) {
                    const std::size_t size = 1 + (i * 7 + t) % SlabPool::MaxSize;
                    char* piece = static_cast<char*>(pool.allocate(size));
                    std::memset(piece, t, size);
                    made[t].push_back(piece);
                }
            });
    }
    EXPECT_EQ(pool.live(), std::size_t(Threads) * Pieces);
    std::vector<std::pair<char*, std::size_t>> all;
    for (int t = 0; t < Threads; ++t)
        for (int i = 0; i < Pieces; ++i) {
            const std::size_t size = 1 + (i * 7 + t) % SlabPool::MaxSize;
            ASSERT_EQ(std::count(made[t][i], made[t][i] + size, char(t)), long(size));
            all.emplace_back(made[t][i], size);
        }
    std::sort(all.begin(), all.end());
    for (std::size_t k = 1; k < all.size(); ++k)
        ASSERT_LE(all[k - 1].first + all[k - 1].second, all[k].first);

    char* last = nullptr;
    {
        const SlabPool::Filler filler(pool);
        last = static_cast<char*>(pool.allocate(5));
    }
    const SlabPool::Filler next(pool);
    EXPECT_EQ(static_cast<char*>(pool.allocate(5)), last + 5);
}

} // namespace
} // namespace kavro
