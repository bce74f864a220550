// The player component over the real decoder library, writing raw PCM into a file.

#include "player/mpeg_player.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kavro::test {
namespace {

struct Expected {
    std::string file;
    // Counted per channel, which is why the expected file size multiplies it by the channels.
    long samples = 0;
    int channels = 0;
    int ms = 0;
};

// The first file of the shared test data's table of decoded lengths.
bool FirstExpected(Expected& expected) {
    std::ifstream table(std::string(KAVRO_TESTDATA) + "/mp3/expected.tsv");
    std::string line;
    std::getline(table, line); // header
    if (!std::getline(table, line))
        return false;
    std::istringstream fields(line);
    int rate = 0;
    // The columns are read by position. The rate is not used afterwards but has to be read to get
    // to the channels.
    fields >> expected.file >> expected.samples >> rate >> expected.channels >> expected.ms;
    expected.file = std::string(KAVRO_TESTDATA) + "/mp3/" + expected.file;
    // False when a column is missing or is not a number where one is expected.
    return static_cast<bool>(fields);
}

TEST(RealDecoderLibrary, PlaysAFileToItsEnd) {
    Expected expected;
    // A table that is absent or holds only its header skips the test rather than failing it.
    if (!FirstExpected(expected))
        GTEST_SKIP() << "no shared MP3 test data in " << KAVRO_TESTDATA;
    QTemporaryDir folder;
    const std::string pcm = folder.path().toStdString() + "/out.pcm";

    TMPEGPlayer player;
    player.SetPathToDLL(MPEGDLL_DIR);
    player.SetUseTimer(true);
    player.SetTimerFreq(10);
    player.SetOutputDevice(TOutputDevice::pcmfile);
    player.SetOutFilename(pcm);
    int ends = 0;
    // A value that shows whether any position was reported at all, since the check below asks for
    // at least 0.
    std::int32_t lastPos = -1;
    player.OnPosUpdate = [&](std::int32_t pos, std::int32_t) { lastPos = pos; };
    player.OnPlayEnd = [&](TMPEGPlayer&) { ++ends; };

    player.LoadDLL();
    player.SetStreamName(expected.file);
    player.Open();
    EXPECT_EQ(player.StreamLength(), expected.ms);
    player.Play();
    QElapsedTimer clock;
    clock.start();
    // The limit of 60 seconds turns an end that never comes into a failure instead of a hang.
    while (ends == 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ends, 1);
    EXPECT_GE(lastPos, 0);
    EXPECT_LE(lastPos, expected.ms);
    player.UnloadDLL();
    // Each sample takes two bytes: 1000 samples of two channels make 4000 bytes.
    EXPECT_EQ(static_cast<long>(std::filesystem::file_size(pcm)),
              expected.samples * expected.channels * 2);
}

} // namespace
} // namespace kavro::test
