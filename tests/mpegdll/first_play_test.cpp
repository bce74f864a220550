// Every play from the start, the first after Open as well as a replay, gives exactly the
// samples of a full decode, and the length is that decode's: for the shared real files, for
// generated files of every kind, and for streams stitched together from parts of different
// rates or channel counts, whose later parts come out in the first part's format.
#include "library_fixture.h"

#include <filesystem>
#include <fstream>

namespace kavro::test {
namespace {

class EveryPlay : public LibraryTest {
protected:
    // Plays file from its start, then again through Restart.
    void check(const std::string& file) {
        SCOPED_TRACE(file);
        const std::optional<Pcm> reference = full_decode(file);
        ASSERT_TRUE(reference);
        ASSERT_EQ(open_file(file), MPEGDLL_OK);
        EXPECT_EQ(GetLength(), reference->length_ms());
        const std::string pcm = folder.file("out.pcm");
        SetOutputDevice(MPEGDLL_DEVICE_PCMFILE, pcm.c_str());
        uint8_t ended = 0;
        ASSERT_EQ(Play(0, 0, &ended), 0);
        ASSERT_TRUE(wait_for_end(ended));
        EXPECT_TRUE(same_pcm(TempFolder::read(pcm), reference->bytes)) << "first play";
        ended = 0;
        Restart();
        ASSERT_EQ(LastError(), MPEGDLL_OK);
        ASSERT_TRUE(wait_for_end(ended));
        EXPECT_TRUE(same_pcm(TempFolder::read(pcm), reference->bytes)) << "replay";
        Close();
    }

    // The parts' files one after the other in one file.
    std::string stitch(const std::vector<std::pair<std::string, double>>& parts) {
        const std::string target = folder.file("stitched.mp3");
        std::ofstream out(target, std::ios::binary);
        for (const auto& [kind_name, seconds] : parts) {
            const std::string part = folder.file(kind_name + ".mp3");
            for (const Mp3Kind& kind : mp3_kinds()) {
                if (kind.name == kind_name) {
                    EXPECT_TRUE(make_mp3(kind, seconds, part));
                }
            }
            out << TempFolder::read(part);
        }
        return target;
    }
};

TEST_F(EveryPlay, RealFiles) {
    const auto rows = read_table(testdata_mp3("expected.tsv"));
    if (rows.empty())
        GTEST_SKIP() << "no shared test data at " << KAVRO_TESTDATA;
    for (const auto& row : rows) {
        if (row.at(4) != "no-format")
            check(testdata_mp3(row[0]));
    }
}

TEST_F(EveryPlay, GeneratedFiles) {
    for (const Mp3Kind& kind : mp3_kinds()) {
        for (const double seconds : {0.4, 3.1}) {
            const std::string file = folder.file(kind.name + ".mp3");
            ASSERT_TRUE(make_mp3(kind, seconds, file));
            check(file);
        }
    }
}

TEST_F(EveryPlay, StreamsWhoseFormatChanges) {
    const std::vector<std::vector<std::pair<std::string, double>>> stitched = {
        {{"cbr128", 1.3}, {"22k", 1.1}},
        {{"22k-vbr-noxing", 1.2}, {"vbr-noxing", 0.9}},
        {{"cbr128-noxing", 0.8}, {"mono", 1.0}},
        {{"cbr128", 1.0}, {"cbr128", 1.0}}, // stitched, but of one format
    };
    for (const auto& parts : stitched)
        check(stitch(parts));
}

} // namespace
} // namespace kavro::test
