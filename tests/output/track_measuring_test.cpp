#include "output/track_size_time.h"

#include "fake_decoder.h"
#include "player/mpeg_player.h"
#include "state_fixture.h"
#include "temp_folder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace kavro {
namespace {

using ::testing::ElementsAre;
using Texts = std::vector<std::string>;

// The shared real files by name, with the length a full decode gives (-1: no audio in it).
std::map<std::string, int> SharedFiles() {
    std::map<std::string, int> files;
    std::ifstream in(std::string(KAVRO_TESTDATA) + "/mp3/expected.tsv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string name, samples, rate, channels, ms;
        std::getline(fields, name, '\t');
        std::getline(fields, samples, '\t');
        std::getline(fields, rate, '\t');
        std::getline(fields, channels, '\t');
        std::getline(fields, ms, '\t');
        files[name] = ms == "no-format" ? -1 : std::stoi(ms);
    }
    return files;
}

// One program state measuring with its own player over the decoder library in folder.
struct Measurer {
    explicit Measurer(const std::string& source, const std::string& libraryFolder) {
        state.settings.SourcePaths[1] = source;
        state.settings.SourcePathCount = 1;
        player.SetPathToDLL(libraryFolder);
        player.LoadDLL();
    }
    ~Measurer() { player.UnloadDLL(); }

    void add(const std::string& fileName) {
        AddTrackTo(state, [&](TSong& song) {
            song.CDID.assign("CD1");
            song.FileName = PathText(fileName);
            song.PlayTime.assign("00:00");
        });
    }
    Texts lines() const {
        Texts lines;
        for (const TSong* song : state.all.songs())
            lines.push_back(CatalogueLine(*song));
        return lines;
    }

    ScriptedDialogs dialogs;
    AppState state{dialogs};
    TMPEGPlayer player;
};

// Over the real library, many tracks measured ahead on worker threads come out as measuring each
// in turn makes them, with the same question at the same track and every play time exact.
TEST(TrackMeasuring, GivesWhatMeasuringOneByOneGives) {
    const std::map<std::string, int> shared = SharedFiles();
    if (shared.empty())
        GTEST_SKIP() << "no shared test data at " << KAVRO_TESTDATA;
    TempFolder second; // a second source path
    second.write("empty.mp3", "");
    second.write("Sub/also.mp3", "not audio");
    Measurer ahead(std::string(KAVRO_TESTDATA) + "/mp3/", MPEGDLL_DIR);
    Measurer alone(std::string(KAVRO_TESTDATA) + "/mp3/", MPEGDLL_DIR);
    // More tracks than the workers run ahead, with files missing and unreadable among them.
    Texts names;
    for (int round = 0; round < 12; ++round) {
        for (const auto& [name, ms] : shared)
            names.push_back(name);
        names.push_back(round == 5 ? "missing.mp3" : "README.md");
    }
    names.push_back("empty.mp3");
    names.push_back("SUB\\ALSO.MP3");
    for (Measurer* m : {&ahead, &alone}) {
        m->state.settings.SourcePaths[2] = second.path().string() + "/";
        m->state.settings.SourcePathCount = 2;
        for (const std::string& name : names)
            m->add(name);
        m->dialogs.answers = {ResultCancel};
    }

    TrackMeasuring measuring(ahead.state, ahead.player, ahead.state.all.songs());
    std::vector<bool> set, setAlone;
    for (std::size_t i = 0; i < names.size(); ++i) {
        set.push_back(measuring.measure(i));
        setAlone.push_back(SetTrackSizeAndTime(alone.state, alone.player,
                                               *alone.state.all.song(static_cast<int>(i))));
    }
    EXPECT_EQ(set, setAlone);
    EXPECT_EQ(ahead.lines(), alone.lines());
    EXPECT_THAT(ahead.dialogs.texts(), ElementsAre("missing.mp3 (cd CD1) not found."));
    EXPECT_EQ(ahead.dialogs.texts(), alone.dialogs.texts());
    for (const TSong* song : ahead.state.all.songs()) {
        const auto file = shared.find(song->FileName.str());
        if (file != shared.end() && file->second >= 0) {
            EXPECT_EQ(song->Seconds, file->second / 1000) << file->first;
        }
    }
}

// Tracks of CD B while the drive holds CD A, whose files have the same names: the first is
// missing, and the user puts CD B in when asked. What was measured on CD A before the question
// must not be taken for CD B's tracks.
TEST(TrackMeasuring, NothingMeasuredBeforeAQuestionIsKept) {
    TempFolder drive;
    const auto insert = [&](const std::string& disc, int tracks) {
        std::filesystem::remove_all(drive.path());
        for (int i = disc == "B" ? 0 : 1; i < tracks; ++i)
            drive.write("t" + std::to_string(i) + ".mp3",
                        std::string(static_cast<std::size_t>(disc == "B" ? 100 + i : 1), 'x'));
    };
    constexpr int Tracks = 40;
    insert("A", Tracks);
    test::FakeDecoder fake{test::FakeDecoderFolder() + "/libmpegdll.so"};
    Measurer m(drive.path().string() + "/", test::FakeDecoderFolder());
    fake.SetLength(61500);
    for (int i = 0; i < Tracks; ++i)
        m.add("t" + std::to_string(i) + ".mp3");
    m.dialogs.answers = {ResultRetry};
    m.dialogs.onMessageDialog = [&](const std::string&) { insert("B", Tracks); };

    TrackMeasuring measuring(m.state, m.player, m.state.all.songs());
    for (std::size_t i = 0; i < Tracks; ++i)
        EXPECT_TRUE(measuring.measure(i)) << i;
    EXPECT_THAT(m.dialogs.texts(), ElementsAre("t0.mp3 (cd CD1) not found."));
    for (int i = 0; i < Tracks; ++i)
        EXPECT_EQ(m.state.all.song(i)->Size, 100 + i) << i;
}

// A file that changed after the workers measured it, before its track's turn, is measured as it
// is when its turn comes.
TEST(TrackMeasuring, AFileChangedSinceItWasMeasuredIsMeasuredAsItIsNow) {
    TempFolder drive;
    test::FakeDecoder fake{test::FakeDecoderFolder() + "/libmpegdll.so"};
    Measurer m(drive.path().string() + "/", test::FakeDecoderFolder());
    for (int i = 0; i < 4; ++i) {
        drive.write("t" + std::to_string(i) + ".mp3", "x");
        m.add("t" + std::to_string(i) + ".mp3");
    }
    TrackMeasuring measuring(m.state, m.player, m.state.all.songs());
    EXPECT_TRUE(measuring.measure(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the others are measured
    drive.write("t1.mp3", "longer");
    std::filesystem::remove(drive.file("t2.mp3"));
    m.dialogs.answers = {ResultCancel};
    EXPECT_TRUE(measuring.measure(1));
    EXPECT_FALSE(measuring.measure(2));
    EXPECT_TRUE(measuring.measure(3));
    EXPECT_EQ(m.state.all.song(1)->Size, 6);
    EXPECT_THAT(m.dialogs.texts(), ElementsAre("t2.mp3 (cd CD1) not found."));
}

} // namespace
} // namespace kavro
