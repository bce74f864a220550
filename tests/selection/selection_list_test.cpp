/*
 * Checks the totals line of the selection, the renumbering of its rows, and its clearing with or
 * without a question. The tests fill the catalogue, select rows by index, call a function on the
 * shared state and read the result from the selection, the tracks' Number fields, the totals or
 * the scripted dialogs. The changed flag links these functions: renumbering raises it, clearing
 * leaves it as it is, and NewSelection asks only while it is up.
 */
#include "selection/selection_list.h"

#include "state_fixture.h"

namespace kavro {
namespace {

struct TotalCase {
    // Runs in parallel with seconds, one entry per track. Both must have the same length, because
    // the loop counts by sizes and uses the same index for seconds.
    std::vector<int> sizes;
    std::vector<int> seconds;
    std::string line;
    bool red;
};

class TotalsTest : public StateTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(TotalsTest, LineAndColour) {
    const TotalCase& c = GetParam();
    for (std::size_t i = 0; i < c.sizes.size(); ++i)
        addTrack(c.seconds[i], c.sizes[i]);
    std::vector<int> rows(c.sizes.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = int(i);
    selectRows(rows);
    ShowSelectionTotals(state);
    EXPECT_EQ(state.selTotal().text, c.line);
    EXPECT_EQ(state.selTotal().red, c.red);
}

// In the first case 12623456 bytes are 12.04 MB and 745 seconds are 12:25. Sizes are padded to
// five characters, and minutes are not turned into hours, so 6000 seconds read 100:00. The line
// turns red only past 74:00: 4440 seconds are still plain, 4441 are red.
INSTANTIATE_TEST_SUITE_P(
    Selections, TotalsTest,
    ::testing::Values(
        TotalCase{{3000000, 4500000, 5123456},
                  {200, 300, 245},
                  "VKUP. 3 PESNI,, 12.0MB, Vreme     : 12:25",
                  false},
        TotalCase{{}, {}, "VKUP. 0 PESNI,,  0.0MB, Vreme     : 00:00", false},
        TotalCase{{1000, 1000}, {4000, 440}, "VKUP. 2 PESNI,,  0.0MB, Vreme     : 74:00", false},
        TotalCase{{1000, 1000}, {4000, 441}, "VKUP. 2 PESNI,,  0.0MB, Vreme     : 74:01", true},
        TotalCase{{100}, {6000}, "VKUP. 1 PESNI,,  0.0MB, Vreme     : 100:00", true},
        // Up to 99 bytes of each track are dropped before adding.
        TotalCase{{199, 199}, {1, 1}, "VKUP. 2 PESNI,,  0.0MB, Vreme     : 00:02", false},
        TotalCase{{682000000}, {1}, "VKUP. 1 PESNI,,650.4MB, Vreme     : 00:01", false},
        TotalCase{{1294467100}, {1}, "VKUP. 1 PESNI,,1234.5MB, Vreme     : 00:01", false}));

TEST(SelectionTotalText, TenthsRoundHalvesToEven) {
    // 6.25 MB and 18.75 MB lie exactly halfway between two tenths.
    EXPECT_EQ(SelectionTotalText(1, 65536, 0), "VKUP. 1 PESNI,,  6.2MB, Vreme     : 00:00");
    // The size argument counts hundreds of bytes: 196608 of them are 18.75 MB, which goes up to
    // 18.8 because 8 is even, while 6.25 goes down to 6.2.
    EXPECT_EQ(SelectionTotalText(1, 196608, 0), "VKUP. 1 PESNI,, 18.8MB, Vreme     : 00:00");
}

TEST_F(StateTest, TotalsKeepTheSizeInHundredsOfBytes) {
    addTrack(10, 3000099);
    addTrack(10, 4500000);
    selectRows({0, 1});
    ShowSelectionTotals(state);
    EXPECT_EQ(state.selTotal().sizeHundreds, 30000 + 45000);
}

TEST_F(StateTest, TotalsAreSignalled) {
    std::string shown;
    bool red = false;
    const QObject listener; // ends the connection before shown and red end
    QObject::connect(&state, &AppState::selTotalChanged, &listener,
                     [&](const std::string& text, bool r) {
                         shown = text;
                         red = r;
                     });
    addTrack(4441);
    selectRows({0});
    ShowSelectionTotals(state);
    EXPECT_EQ(shown, "VKUP. 1 PESNI,,  2.9MB, Vreme     : 74:01");
    EXPECT_TRUE(red);
}

TEST_F(StateTest, RenumberFromARowOn) {
    addTracks(4);
    selectRows({3, 2, 1, 0});
    // The 9 is a marker that numbering four rows cannot produce: rows 0 and 1 keep it, which shows
    // they were left alone, while rows 2 and 3 become 3 and 4.
    for (TSong* song : state.sel.songs())
        song->Number = 9;
    RenumberSelection(state, 2);
    EXPECT_EQ(selection(), (std::vector<std::string>{"9 A3", "9 A2", "3 A1", "4 A0"}));
    EXPECT_EQ(state.sel.text(2), "003\tA1 - T1\t03:20\tCD1");
    EXPECT_TRUE(state.selectionChanged());
}

TEST_F(StateTest, RenumberPastTheEndOnlySetsTheFlag) {
    addTracks(1);
    selectRows({0});
    // Row 1 is one past the last row, which is allowed: nothing is numbered, but the flag still
    // goes up.
    RenumberSelection(state, 1);
    EXPECT_EQ(selection(), (std::vector<std::string>{"1 A0"}));
    EXPECT_TRUE(state.selectionChanged());
}

TEST_F(StateTest, ClearSelectionUnselectsTracksAndKeepsTheFlag) {
    addTracks(3);
    selectRows({0, 2});
    state.markSelectionChanged();
    ClearSelection(state);
    EXPECT_EQ(state.sel.count(), 0);
    for (const TSong* song : state.all.songs())
        EXPECT_EQ(song->Number, 0);
    EXPECT_EQ(state.selTotal().text, "VKUP. 0 PESNI,,  0.0MB, Vreme     : 00:00");
    EXPECT_TRUE(state.selectionChanged());
}

TEST_F(StateTest, NewAsksAgainWhileTheSelectionIsUnsaved) {
    addTracks(2);
    selectRows({0, 1});
    state.markSelectionChanged();
    // No keeps the two tracks, the first Yes clears them, and the last Yes answers a question
    // about an empty selection, asked because clearing does not lower the flag.
    dialogs.answers = {ResultNo, ResultYes, ResultYes};
    NewSelection(state);
    EXPECT_EQ(state.sel.count(), 2);
    NewSelection(state);
    EXPECT_EQ(state.sel.count(), 0);
    NewSelection(state); // still unsaved, though empty now
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(3, "Izborot ne e snimen.Go brisete?"));
    EXPECT_EQ(dialogs.asked[0].kind, int(MessageKind::Confirm));
    EXPECT_EQ(dialogs.asked[0].buttons, ButtonBit(DialogButton::Yes) | ButtonBit(DialogButton::No));
}

TEST_F(StateTest, NewClearsWithoutAskingASavedSelection) {
    addTracks(2);
    selectRows({0, 1});
    NewSelection(state);
    EXPECT_EQ(state.sel.count(), 0);
    EXPECT_TRUE(dialogs.asked.empty());
}

} // namespace
} // namespace kavro
