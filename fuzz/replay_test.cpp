// Replays a fuzz target's seed inputs, so every build checks them without libFuzzer.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(FuzzSeedsTest, EverySeedKeepsTheTargetsProperties) {
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_SEEDS))
        if (entry.is_regular_file())
            seeds.push_back(entry.path());
    ASSERT_FALSE(seeds.empty()) << "no seeds in " << FUZZ_SEEDS;
    for (const auto& seed : seeds) {
        std::ifstream in(seed, std::ios::binary);
        const std::string input{std::istreambuf_iterator<char>(in), {}};
        // A broken property aborts the program; the seed's name says which input did it.
        std::fprintf(stderr, "seed %s\n", seed.filename().c_str());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()),
                                         input.size()),
                  0);
    }
}

} // namespace
