/*
 * Checks SetTrackSizeAndTime on one track at a time: it finds the file under the source path,
 * stores its size, then has the player open it and turns the stream length into a play time. The
 * order matters to callers, since a failure at the player comes after the size is stored. track()
 * clears the changed flag once its row is added, so catalogueChanged() then tells of the measuring
 * alone.
 */
#include "output/track_size_time.h"

#include "fake_decoder.h"
#include "player/mpeg_player.h"
#include "state_fixture.h"
#include "temp_folder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <limits>

namespace kavro {
namespace {

using ::testing::ElementsAre;

// A catalogue whose source path 1 is a temporary folder, and a player over the fake decoder.
class SetTrackSizeAndTimeTest : public StateTest {
protected:
    SetTrackSizeAndTimeTest() {
        state.settings.SourcePaths[1] = folder.path().string() + "/";
        state.settings.SourcePathCount = 1;
        player.SetPathToDLL(test::FakeDecoderFolder());
        player.LoadDLL();
    }
    ~SetTrackSizeAndTimeTest() override { player.UnloadDLL(); }

    TSong* track(const std::string& fileName) {
        TSong* song = addTrack("CD7", fileName, "A", "T", 0, 0);
        song->PlayTime.assign("00:00");
        state.clearCatalogueChanged();
        return song;
    }

    TempFolder folder;
    test::FakeDecoder fake{test::FakeDecoderFolder() + "/libmpegdll.so"};
    TMPEGPlayer player;
};

TEST_F(SetTrackSizeAndTimeTest, SizeFromTheFileAndWholeSecondsOfTheStreamLength) {
    folder.write("Rock/Song.mp3", "1234567");
    // 215999 ms is one short of 216 seconds; dropping the remainder gives 215, which is 3 * 60 +
    // 35, so 03:35.
    fake.SetLength(215999);
    // The backslash and the letter case differ from the path on disk. The file is found all the
    // same, and the player gets its name as it is on disk.
    TSong* song = track("ROCK\\song.MP3");
    EXPECT_TRUE(SetTrackSizeAndTime(state, player, *song));
    EXPECT_EQ(song->Size, 7);
    EXPECT_EQ(song->PlayTime.str(), "03:35");
    EXPECT_EQ(song->Seconds, 215);
    EXPECT_TRUE(state.catalogueChanged());
    EXPECT_EQ(player.StreamName(), folder.file("Rock/Song.mp3"));
}

TEST_F(SetTrackSizeAndTimeTest, APlayingStreamIsClosedAndTheMeasuredOneStaysOpen) {
    const std::string first = folder.write("first.mp3", "1");
    folder.write("second.mp3", "22");
    player.SetStreamName(first);
    player.Play();
    // Drops the calls that started first.mp3, so the log begins with the Close of that stream.
    fake.ClearCalls();
    EXPECT_TRUE(SetTrackSizeAndTime(state, player, *track("second.mp3")));
    EXPECT_THAT(fake.Calls(),
                ElementsAre("Close", "Open(" + folder.file("second.mp3") + ",0)", "GetLength"));
}

TEST_F(SetTrackSizeAndTimeTest, AFileThePlayerCannotOpenKeepsItsSizeOnly) {
    folder.write("bad.mp3", "12345");
    fake.SetError("Open", 2);
    TSong* song = track("bad.mp3");
    // False does not mean untouched: the new size stays and the catalogue counts as changed, with
    // no dialog shown.
    EXPECT_FALSE(SetTrackSizeAndTime(state, player, *song));
    EXPECT_EQ(song->Size, 5);
    EXPECT_EQ(song->PlayTime.str(), "00:00");
    EXPECT_TRUE(state.catalogueChanged());
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(SetTrackSizeAndTimeTest, AnEmptyOrMissingFileChangesNothing) {
    folder.write("empty.mp3", "");
    // One answer is enough, as only the missing file leads to a question; the empty one fails
    // silently.
    dialogs.answers = {ResultCancel};
    fake.ClearCalls();
    for (const char* name : {"empty.mp3", "missing.mp3"}) {
        TSong* song = track(name);
        EXPECT_FALSE(SetTrackSizeAndTime(state, player, *song)) << name;
        EXPECT_EQ(song->Size, 0) << name;
        EXPECT_FALSE(state.catalogueChanged()) << name;
    }
    EXPECT_THAT(dialogs.texts(), ElementsAre("missing.mp3 (cd CD7) not found."));
    EXPECT_TRUE(fake.Calls().empty());
}

TEST_F(SetTrackSizeAndTimeTest, AFileOfTwoGibibytesOrMoreKeepsTheLargestSize) {
    const std::string file = folder.write("huge.mp3", "");
    // This is 4 GiB and 5 bytes. Cut to 32 bits it would become a believable 5, so the check below
    // tells limiting from wrapping.
    std::filesystem::resize_file(file, (std::uintmax_t{1} << 32) + 5); // sparse: no disk used
    TSong* song = track("huge.mp3");
    SetTrackSizeAndTime(state, player, *song);
    EXPECT_EQ(song->Size, std::numeric_limits<std::int32_t>::max());
}

} // namespace
} // namespace kavro
