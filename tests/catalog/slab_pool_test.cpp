#include "catalog/core/slab_pool.h"

#include "catalog/core/song.h"
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#if KAVRO_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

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

// Whether AddressSanitizer reports a use of the byte at address.
bool Poisoned(const void* address) {
#if KAVRO_ADDRESS_SANITIZER
    return __asan_address_is_poisoned(address);
#else
    static_cast<void>(address);
    return false;
#endif
}

// Reads a value as the program would, never left out by the optimiser.
template <typename T> T ReadBack(const T& value) {
    return *static_cast<const volatile T*>(&value);
}

class SanitizedPoolDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!KAVRO_ADDRESS_SANITIZER)
            GTEST_SKIP() << "the pools are watched in AddressSanitizer builds (-DKAVRO_ASAN=ON)";
    }
};

// What is freed or not yet handed out is poisoned, what is handed out (again) is not: a record
// freed while another is live, whose freed piece also holds the chain of freed pieces, and a
// name too short to hold that chain.
TEST_F(SanitizedPoolDeathTest, OnlyPiecesHandedOutAreUsable) {
    struct Case {
        std::size_t alignment, size;
    };
    for (const Case c : {Case{alignof(TSong), sizeof(TSong)}, Case{1, 3}}) {
        SCOPED_TRACE(c.size);
        SlabPool pool(c.alignment);
        char* live = static_cast<char*>(pool.allocate(c.size));
        char* freed = static_cast<char*>(pool.allocate(c.size));
        EXPECT_TRUE(Poisoned(freed + c.size)) << "the rest of the chunk";
        pool.release(freed, c.size);
        EXPECT_TRUE(Poisoned(freed));
        EXPECT_FALSE(Poisoned(live));
        ASSERT_EQ(pool.allocate(c.size), freed);
        for (std::size_t i = 0; i < c.size; ++i)
            EXPECT_FALSE(Poisoned(freed + i)) << i;
    }
}

// A track record read after it was freed stops the program with the sanitizer's report.
TEST_F(SanitizedPoolDeathTest, AUseOfAFreedRecordIsReported) {
    const std::unique_ptr<TSong> live(new TSong); // keeps the pool from being emptied
    TSong* volatile freed = new TSong; // a pointer kept somewhere after its record was freed
    freed->Seconds = 215;
    delete freed;
    EXPECT_DEATH(ReadBack(freed->Seconds), "AddressSanitizer: use-after-poison");
}

} // namespace
} // namespace kavro
