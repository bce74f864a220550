// The decoder library set up for one test and closed down after it, with the calls tests repeat.
#pragma once

#include "mpegdll.h"
#include "temp_folder.h"
#include "test_audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace kavro::test {

inline std::string testdata_mp3(const std::string& name) {
    return std::string(KAVRO_TESTDATA) + "/mp3/" + name;
}

// Equal PCM, or where the two first differ.
inline ::testing::AssertionResult same_pcm(const std::string& got, const std::string& want) {
    if (got == want)
        return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    return ::testing::AssertionFailure()
           << got.size() << " bytes against " << want.size() << ", first difference at byte " << at;
}

// PCM of the same length whose samples differ by at most tolerance: what a decoder that
// seeks gives, its filters having started at another frame.
inline ::testing::AssertionResult near_pcm(const std::string& got, const std::string& want,
                                           int tolerance) {
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " bytes against " << want.size();
    int worst = 0;
    for (size_t at = 0; at + 1 < got.size(); at += 2) {
        const auto sample = [at](const std::string& pcm) {
            return static_cast<int16_t>(static_cast<uint8_t>(pcm[at]) |
                                        (static_cast<uint8_t>(pcm[at + 1]) << 8));
        };
        worst = std::max(worst, std::abs(sample(got) - sample(want)));
    }
    if (worst <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "samples differ by up to " << worst;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(init(), 1); }
    void TearDown() override { deinit(); }

    // The error code of opening file.
    static int32_t open_file(const std::string& file) {
        Open(file.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        return LastError();
    }

    // Waits for the play-ended byte; a generous guard keeps a broken player from hanging.
    static bool wait_for_end(uint8_t& ended) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::atomic_ref<uint8_t>(ended).load(std::memory_order_acquire) == 0) {
            if (std::chrono::steady_clock::now() > give_up)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Plays the open stream from start_ms to end_ms into a raw PCM file; its contents, or
    // nothing and a test failure when the play fails or does not end.
    std::string play_to_pcm(int32_t start_ms = 0, int32_t end_ms = 0) {
        const std::string pcm = folder.file("out.pcm");
        SetOutputDevice(MPEGDLL_DEVICE_PCMFILE, pcm.c_str());
        EXPECT_EQ(LastError(), MPEGDLL_OK);
        uint8_t ended = 0;
        EXPECT_EQ(Play(start_ms, end_ms, &ended), 0);
        EXPECT_EQ(LastError(), MPEGDLL_OK);
        EXPECT_TRUE(wait_for_end(ended));
        EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_ENDED);
        return TempFolder::read(pcm);
    }

    TempFolder folder;
};

} // namespace kavro::test
