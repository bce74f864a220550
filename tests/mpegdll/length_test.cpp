// The library's length against a full decode: generated files of every kind, cut files whose
// header claims more than they hold, and the shared real files.
#include "library_fixture.h"

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace kavro::test {
namespace {

// One input of the parameterised test. The seconds only size the generated file; the expected
// length comes from decoding it, since an encoded stream holds whole frames and rarely lasts
// exactly as long as asked.
struct LengthCase {
    Mp3Kind kind;
    double seconds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LengthCase; a failing case then prints as "cbr128 7.3", not as raw bytes.
void PrintTo(const LengthCase& c, std::ostream* out) {
    *out << c.kind.name << " " << c.seconds;
}

class GeneratedLength : public LibraryTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(GeneratedLength, MatchesFullDecode) {
    const LengthCase& c = GetParam();
    const std::string file = folder.file(c.kind.name + ".mp3");
    ASSERT_TRUE(make_mp3(c.kind, c.seconds, file));
    const std::optional<Pcm> reference = full_decode(file);
    ASSERT_TRUE(reference);
    ASSERT_EQ(open_file(file), MPEGDLL_OK);
    EXPECT_EQ(GetLength(), reference->length_ms());
    EXPECT_EQ(GetFrequency(), c.kind.rate);
}

// The durations form the inner loop, so each kind takes three consecutive places, which the
// suite's name generator relies on. At 44.1 kHz the shortest, 0.03 s, is 1323 samples, barely more
// than one Layer III frame of 1152.
std::vector<LengthCase> length_cases() {
    std::vector<LengthCase> cases;
    for (const Mp3Kind& kind : mp3_kinds())
        for (double seconds : {0.03, 1.0, 7.3})
            cases.push_back({kind, seconds});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, GeneratedLength, ::testing::ValuesIn(length_cases()),
                         [](const auto& info) {
                             // The index modulo 3 numbers the durations within a kind: index 4 is
                             // the second kind at 1.0 s and ends in "_1". The 3 must equal the
                             // number of durations in length_cases(), or two cases of one kind get
                             // the same name, which GoogleTest rejects.
                             std::string name =
                                 info.param.kind.name + "_" + std::to_string(info.index % 3);
                             // Parameter names may hold only letters, digits and underscores, so
                             // "22k-vbr-noxing" becomes "22kvbrnoxing".
                             std::erase(name, '-');
                             return name;
                         });

// A file cut short keeps its Info/Xing header with the frame count of the whole.
class CutLength : public LibraryTest, public ::testing::WithParamInterface<double> {};

TEST_P(CutLength, MatchesFullDecodeOfWhatIsLeft) {
    for (const Mp3Kind& kind : mp3_kinds()) {
        SCOPED_TRACE(kind.name);
        const std::string whole = folder.file(kind.name + ".mp3");
        ASSERT_TRUE(make_mp3(kind, 4.0, whole));
        const std::string cut = folder.file(kind.name + "-cut.mp3");
        const auto size = std::filesystem::file_size(whole);
        std::filesystem::copy_file(whole, cut);
        // The cast drops the fraction: 64000 bytes at 0.9373 become 59987, so the cut takes no
        // account of frame borders and may leave a partial last frame.
        std::filesystem::resize_file(cut, static_cast<uintmax_t>(size * GetParam()));
        const std::optional<Pcm> reference = full_decode(cut);
        // A stub in which the reference decoder finds no stream must be refused by the library
        // too; there is no length left to compare.
        if (!reference) {
            EXPECT_EQ(open_file(cut), MPEGDLL_ERR_INPUT);
            continue;
        }
        ASSERT_EQ(open_file(cut), MPEGDLL_OK);
        EXPECT_EQ(GetLength(), reference->length_ms());
    }
}

INSTANTIATE_TEST_SUITE_P(Fractions, CutLength, ::testing::Values(0.05, 0.5, 0.9373));

TEST_F(LibraryTest, RealFilesHaveTheirFullDecodeLength) {
    const auto rows = read_table(testdata_mp3("expected.tsv"));
    if (rows.empty())
        GTEST_SKIP() << "no shared test data at " << KAVRO_TESTDATA;
    for (const auto& row : rows) {
        // Checked before the columns are read, because operator[] does not check its index. Column
        // 0 is the file name, 2 the rate, and 4 the length in milliseconds or "no-format".
        ASSERT_EQ(row.size(), 5u);
        SCOPED_TRACE(row[0]);
        const int32_t error = open_file(testdata_mp3(row[0]));
        if (row[4] == "no-format") {
            EXPECT_EQ(error, MPEGDLL_ERR_INPUT);
            // Nothing closes the stream of an earlier row, so this also shows that a failed open
            // does not leave that stream open.
            EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_CLOSED);
            continue;
        }
        ASSERT_EQ(error, MPEGDLL_OK);
        EXPECT_EQ(GetLength(), std::stoi(row[4]));
        EXPECT_EQ(GetFrequency(), std::stoi(row[2]));
    }
}

// Worker threads measure with players of their own while this thread's player keeps its stream;
// a thread that has not set up its player is refused.
TEST_F(LibraryTest, EachThreadMeasuresWithAPlayerOfItsOwn) {
    std::vector<std::string> files;
    std::vector<int32_t> alone;
    for (const Mp3Kind& kind : mp3_kinds()) {
        files.push_back(folder.file(kind.name + ".mp3"));
        ASSERT_TRUE(make_mp3(kind, 2.5, files.back()));
        ASSERT_EQ(open_file(files.back()), MPEGDLL_OK);
        alone.push_back(GetLength());
    }
    // Leaves this thread's player on a known stream, whose mode and length are checked again once
    // the workers are done.
    ASSERT_EQ(open_file(files.front()), MPEGDLL_OK);

    constexpr int Threads = 4;
    // Sized before the threads start, so that each worker touches only its own element and no lock
    // is needed; the results are read only after the joins.
    std::vector<std::vector<int32_t>> measured(Threads);
    std::vector<int32_t> unset(Threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([&, t] {
            Open(files[0].c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr);
            unset[t] = LastError();
            init();
            for (int round = 0; round < 3; ++round)
                for (std::size_t i = 0; i < files.size(); ++i) {
                    // Each worker starts one file further on, so that different files are open at
                    // the same time. Slot i of worker t therefore belongs to file (i + t) % size,
                    // and the comparison below has to apply the same rotation.
                    const std::string& file =
                        files[(i + static_cast<std::size_t>(t)) % files.size()];
                    Open(file.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
                    // Only the first round is recorded, which keeps one entry per file; the later
                    // rounds just keep the players busy side by side. A failed open is stored as
                    // -1 and shows up as a mismatch after the join.
                    if (round == 0)
                        measured[t].push_back(LastError() == MPEGDLL_OK ? GetLength() : -1);
                }
            // The fixture's deinit() runs on the main thread, so each worker has to close down its
            // own player before it ends.
            Close();
            deinit();
        });
    for (std::thread& worker : workers)
        worker.join();
    for (int t = 0; t < Threads; ++t) {
        EXPECT_EQ(unset[t], MPEGDLL_ERR_INTERNAL);
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(measured[t][i], alone[(i + static_cast<std::size_t>(t)) % files.size()])
                << files[(i + static_cast<std::size_t>(t)) % files.size()];
    }
    EXPECT_EQ(GetPlayerMode(), MPEGDLL_MODE_OPENED);
    EXPECT_EQ(GetLength(), alone.front());
}

} // namespace
} // namespace kavro::test
