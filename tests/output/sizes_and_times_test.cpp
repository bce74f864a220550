/*
 * Runs SetSizesAndTimes over a temporary folder of tiny files, with a fake decoder supplying the
 * stream length. A test adds its tracks, scripts the user's answers into dialogs and starts the
 * walk, then compares the catalogue's sizes and play times, the rows announced through
 * dataChanged, the decoder's calls and the texts shown. A walk that gets to the last track ends
 * with a Close to the decoder. One that stops early makes the track it stopped at the current one,
 * which is also where the next walk begins.
 */
#include "output/sizes_and_times.h"

#include "fake_decoder.h"
#include "player/mpeg_player.h"
#include "state_fixture.h"
#include "temp_folder.h"

#include <gmock/gmock.h>

namespace kavro {
namespace {

using ::testing::ElementsAre;
using Texts = std::vector<std::string>;

// The tests compare this with the shown text letter for letter, so spelling and spacing must stay
// the same as the program's.
const std::string Question = "This will set Tracks sizes and play times from the mp3 files(If "
                             "added manualy to the DB). It will start from the selected Track. "
                             "Continue ?";

// A catalogue in CD order of tracks whose files hold 1, 2, 3 ... bytes, measured by a player
// over the fake decoder.
class SetSizesAndTimesTest : public StateTest {
protected:
    // The members are built before this body runs, so fake already exists when the player loads
    // the library from the same folder.
    SetSizesAndTimesTest() {
        state.settings.SourcePaths[1] = folder.path().string() + "/";
        state.settings.SourcePathCount = 1;
        state.CurrentOrder = ByCD;
        player.SetPathToDLL(test::FakeDecoderFolder());
        player.LoadDLL();
        // 61500 ms is 61 whole seconds, shown as 01:01. Rounding up would give 01:02, so the half
        // second proves that the fraction is dropped.
        fake.SetLength(61500);
        // One signal can cover several rows, so signals and rows are recorded apart: a single
        // signal for rows 0 to 2 gives refreshes 1 and refreshed {0, 1, 2}.
        QObject::connect(&state.all, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             ++refreshes;
                             for (int row = from.row(); row <= to.row(); ++row)
                                 refreshed.push_back(row);
                         });
    }
    // This body runs before the members are destroyed, so the player unloads the library while
    // fake still exists.
    ~SetSizesAndTimesTest() override { player.UnloadDLL(); }

    // Rows enter the catalogue as "0 00:00", and each file has at least one byte, so a row the
    // walk never reached can be told from a measured one.
    void tracks(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string name = "t" + std::to_string(i) + ".mp3";
            folder.write(name, std::string(static_cast<std::size_t>(i) + 1, 'x'));
            addTrack("CD1", name, "A", "T", 0, 0);
        }
    }
    // Clearing the calls leaves out those made while loading or by an earlier run, so Calls()
    // tells of this walk alone.
    void run(DialogResult answer = ResultYes) {
        dialogs.answers.push_back(answer);
        fake.ClearCalls();
        SetSizesAndTimes(state, player, dialogs);
    }
    // Each track as "size playtime".
    Texts measured() const {
        Texts rows;
        for (const TSong* song : state.all.songs())
            rows.push_back(std::to_string(song->Size) + " " + song->PlayTime.str());
        return rows;
    }
    // No calls at all counts as not closed; the check also keeps back() off an empty vector.
    bool closedAtTheEnd() const {
        const Texts calls = fake.Calls();
        return !calls.empty() && calls.back() == "Close";
    }

    TempFolder folder;
    test::FakeDecoder fake{test::FakeDecoderFolder() + "/libmpegdll.so"};
    TMPEGPlayer player;
    // Nothing here clears this or refreshes, so both add up over a whole test.
    std::vector<int> refreshed;
    int refreshes = 0;
};

TEST_F(SetSizesAndTimesTest, OnlyInCdOrder) {
    tracks(1);
    for (const Order order : {NoOrder, ByArtist, ByAlbumTrack, ByPlayTime}) {
        dialogs.asked.clear();
        state.CurrentOrder = order;
        // Called directly, with no answer queued: the refusal has to come before the question.
        SetSizesAndTimes(state, player, dialogs);
        // ASSERT, because the next line reads asked[0].
        ASSERT_EQ(dialogs.texts(), Texts{"You must sort the tracks by CD first (Database->Sort)"});
        EXPECT_EQ(dialogs.asked[0].kind, int(MessageKind::Error));
    }
    EXPECT_EQ(measured(), Texts{"0 00:00"});
    state.CurrentOrder = ByCD;
    state.ReversedSort = true; // a reversed CD order is a CD order
    dialogs.asked.clear();
    run();
    EXPECT_EQ(dialogs.texts(), Texts{Question});
    EXPECT_EQ(measured(), Texts{"1 01:01"});
}

TEST_F(SetSizesAndTimesTest, NoChangesNothing) {
    tracks(2);
    run(ResultNo);
    EXPECT_EQ(measured(), (Texts{"0 00:00", "0 00:00"}));
    // A No ends the call before the player is touched; even the Close that an empty catalogue gets
    // is absent.
    EXPECT_TRUE(fake.Calls().empty());
    EXPECT_TRUE(dialogs.progressTitles.empty());
}

TEST_F(SetSizesAndTimesTest, FromTheFirstTrackWithoutACurrentItemToTheLast) {
    tracks(3);
    run();
    EXPECT_EQ(measured(), (Texts{"1 01:01", "2 01:01", "3 01:01"}));
    EXPECT_EQ(refreshed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(refreshes, 1); // drawn anew once, not track by track
    EXPECT_TRUE(closedAtTheEnd());
    EXPECT_TRUE(state.catalogueChanged());
    EXPECT_EQ(dialogs.progressTitles, Texts{"Set Tracks Sizes & Play Time"});
    EXPECT_EQ(dialogs.progressOpen, 0);
    // ASSERT, because progress[1] is read below. A report comes before its track is measured, so
    // the one naming track 2 has 1 track done.
    ASSERT_EQ(dialogs.progress.size(), 3u);
    EXPECT_EQ(dialogs.progress[1].text, "Track 2 of 3: t1.mp3");
    EXPECT_EQ(dialogs.progress[1].done, 1);
    EXPECT_EQ(dialogs.progress[1].total, 3);
}

// Rows count from 0 and the current one is included: with row 2 current, only the third track is
// measured.
TEST_F(SetSizesAndTimesTest, FromTheCurrentItem) {
    tracks(3);
    state.all.setCurrentRow(2);
    run();
    EXPECT_EQ(measured(), (Texts{"0 00:00", "0 00:00", "3 01:01"}));
    EXPECT_TRUE(closedAtTheEnd());
}

TEST_F(SetSizesAndTimesTest, AnEmptyCatalogueOnlyClosesThePlayer) {
    run();
    EXPECT_THAT(fake.Calls(), ElementsAre("Close"));
}

TEST_F(SetSizesAndTimesTest, StopsAtAnEmptyFileMakingItCurrent) {
    tracks(3);
    // Replaces the 2 bytes written by tracks(), so the walk measures row 0, fails at row 1 and
    // never gets to row 2.
    folder.write("t1.mp3", "");
    // Row 0 starts out selected, so the check below proves that the selection moves and does not
    // merely grow.
    state.all.setSelected(0, true);
    state.all.setCurrentRow(0);
    run();
    EXPECT_EQ(measured(), (Texts{"1 01:01", "0 00:00", "0 00:00"}));
    EXPECT_EQ(state.all.currentRow(), 1);
    // The list draws selected rows only: the track it stopped at is the one selected.
    EXPECT_EQ(state.all.selectedRows(), std::vector<int>{1});
    EXPECT_EQ(refreshed, std::vector<int>{0});
    EXPECT_FALSE(closedAtTheEnd());
    EXPECT_EQ(dialogs.progressOpen, 0);
}

TEST_F(SetSizesAndTimesTest, StopsAtAFileThePlayerCannotOpenWithItsSizeStored) {
    tracks(2);
    // The size is stored before the player opens the file, so this failure leaves row 0 half
    // updated, as "1 00:00".
    fake.SetError("Open", 2);
    run();
    EXPECT_EQ(measured(), (Texts{"1 00:00", "0 00:00"}));
    EXPECT_EQ(state.all.currentRow(), 0);
    EXPECT_TRUE(refreshed.empty()); // its row still shows the old values
    EXPECT_EQ(dialogs.texts(), Texts{Question});
}

TEST_F(SetSizesAndTimesTest, StopsAtAMissingFileOnceTheUserGivesUp) {
    tracks(2);
    std::filesystem::remove(folder.file("t0.mp3"));
    // Yes answers the question, Retry the first not-found message and Cancel the second. The file
    // is still gone at the retry, hence the same text twice.
    dialogs.answers = {ResultYes, ResultRetry, ResultCancel};
    fake.ClearCalls();
    SetSizesAndTimes(state, player, dialogs);
    EXPECT_EQ(dialogs.texts(),
              (Texts{Question, "t0.mp3 (cd CD1) not found.", "t0.mp3 (cd CD1) not found."}));
    EXPECT_EQ(measured(), (Texts{"0 00:00", "0 00:00"}));
    EXPECT_EQ(state.all.currentRow(), 0);
}

// A file re-tagged since it was catalogued has another size: the walk measures the file it
// finds by name, never asking for its CD, and says how many tracks had another size.
TEST_F(SetSizesAndTimesTest, MeasuresAReTaggedFileAndCountsTheOnesOfAnotherSize) {
    tracks(3);
    state.all.song(0)->Size = 1; // as catalogued
    state.all.song(1)->Size = 7; // re-tagged since: the file holds 2 bytes
    state.all.song(2)->Size = 9; // likewise, 3 bytes
    run();
    EXPECT_EQ(measured(), (Texts{"1 01:01", "2 01:01", "3 01:01"}));
    // Row 0 already had its true size, so only rows 1 and 2 count. A stored size of 0 does not
    // count as another size: the tests starting from 0 get no such message.
    EXPECT_EQ(dialogs.texts(),
              (Texts{Question, "2 tracks had another size than the catalogue's; their sizes and "
                               "play times are updated."}));
    EXPECT_TRUE(closedAtTheEnd());

    // A walk that stops early still tells of the ones it measured; one of them, in the singular.
    dialogs.asked.clear();
    // The first run left sizes 1, 2 and 3. Now row 0 differs again and row 1 has an empty file, so
    // one track is counted before the walk stops.
    state.all.song(0)->Size = 4;
    folder.write("t1.mp3", "");
    run();
    EXPECT_EQ(dialogs.texts(), (Texts{Question, "1 track had another size than the catalogue's; "
                                                "its size and play time are updated."}));
    EXPECT_EQ(state.all.currentRow(), 1);
}

TEST_F(SetSizesAndTimesTest, CancelEndsTheWalkAtTheTrackReached) {
    tracks(3);
    // Reports count from 0, so this cancels at the second track's report, before that track is
    // measured.
    dialogs.cancelAtReport = 1;
    run();
    EXPECT_EQ(measured(), (Texts{"1 01:01", "0 00:00", "0 00:00"}));
    EXPECT_EQ(state.all.currentRow(), 1);
    EXPECT_EQ(dialogs.progressOpen, 0);
    // Run again: it goes on from there.
    dialogs.cancelAtReport = -1;
    run();
    EXPECT_EQ(measured(), (Texts{"1 01:01", "2 01:01", "3 01:01"}));
}

} // namespace
} // namespace kavro
