// Files that are not what they claim: every one opens with an error code or plays to its end.
#include "captured_stderr.h"
#include "library_fixture.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kavro::test {
namespace {

class Damaged : public LibraryTest {
protected:
    // Opens the bytes as a file; when that works, plays them to a PCM file to their end. A
    // file cut short or with junk around whole frames has the length of a full decode; frames
    // damaged inside may decode to less than their headers say, and the play then ends early.
    // The library says nothing on standard error about any of them.
    void open_and_play(const std::string& bytes, bool frames_intact) {
        const std::string file = folder.write("damaged.mp3", bytes);
        const std::optional<Pcm> reference = full_decode(file); // libmpg123 alone may print
        CapturedStderr captured;
        const int32_t error = open_file(file);
        ASSERT_TRUE(error == MPEGDLL_OK || error == MPEGDLL_ERR_INPUT) << error;
        if (error == MPEGDLL_OK) {
            ASSERT_TRUE(reference);
            if (frames_intact) {
                EXPECT_EQ(GetLength(), reference->length_ms());
            }
            const std::string pcm = play_to_pcm();
            const int64_t samples = static_cast<int64_t>(pcm.size()) / (2 * reference->channels);
            EXPECT_EQ(GetCurrentPos(), samples * 1000 / reference->rate);
            EXPECT_LE(GetCurrentPos(), GetLength());
            Close();
        }
        EXPECT_EQ(captured.text(), "");
    }
};

TEST_F(Damaged, EmptyGarbageAndCutFiles) {
    std::string whole;
    {
        const std::string file = folder.file("whole.mp3");
        ASSERT_TRUE(make_mp3(mp3_kinds()[8], 1.0, file)); // with ID3v2
        whole = TempFolder::read(file);
    }
    std::mt19937 random(7);
    std::string garbage(20000, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    const std::vector<std::string> cases = {
        "",
        "ID3",
        std::string(10000, '\xff'),
        garbage,
        "ID3\x04\x00\x00\x7f\x7f\x7f\x7f" + garbage, // a tag that claims more than the file
        whole.substr(0, 10),
        whole.substr(0, 500),
        whole.substr(0, whole.size() / 2),
        whole.substr(whole.size() / 2),
        garbage + whole,
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        open_and_play(cases[i], true);
    }
    EXPECT_EQ(open_file(folder.file("missing.mp3")), MPEGDLL_ERR_INPUT);
    EXPECT_EQ(open_file(folder.path().string()), MPEGDLL_ERR_INPUT);
}

TEST_F(Damaged, AThousandFuzzedVariantsOfARealFile) {
    const std::string original = TempFolder::read(testdata_mp3("mpg123-sweep.mp3"));
    if (original.empty())
        GTEST_SKIP() << "no shared test data at " << KAVRO_TESTDATA;
    std::mt19937 random(2024);
    for (int variant = 0; variant < 1000; ++variant) {
        SCOPED_TRACE(variant);
        std::string bytes = original;
        const int changes = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < changes; ++i) {
            const size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1:
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                break;
            case 2:
                bytes.erase(at, random() % 64);
                break;
            default:
                bytes.insert(at, std::string(random() % 64, static_cast<char>(random())));
            }
            if (bytes.empty())
                break;
        }
        if (random() % 8 == 0)
            bytes.resize(random() % (bytes.size() + 1));
        open_and_play(bytes, false);
        if (HasFatalFailure())
            return;
    }
}

// Opening a fifo to read it would wait for a writer: it is refused at once, as input that is no
// file. (A writer is let in when the open waits, so that the test ends either way.)
TEST_F(Damaged, AFifoIsRefusedWithoutWaitingForAWriter) {
    const std::string fifo = folder.file("fifo.mp3");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<int32_t> error = -1;
    std::atomic<int32_t> mode = -1;
    std::thread opening([&] {
        init(); // a thread of its own has a player of its own
        const int32_t opened = open_file(fifo);
        mode = GetPlayerMode();
        deinit();
        error = opened;
    });
    for (int waited = 0; error < 0 && waited < 2000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool waited_for_writer = error < 0;
    if (waited_for_writer)
        close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    opening.join();
    EXPECT_FALSE(waited_for_writer);
    EXPECT_EQ(error, MPEGDLL_ERR_INPUT);
    EXPECT_EQ(mode, MPEGDLL_MODE_CLOSED);
}

} // namespace
} // namespace kavro::test
