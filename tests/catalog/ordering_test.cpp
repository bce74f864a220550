/*
 * Exercises the sorting of the catalogue's track list by artist, track, play time and CD, and the
 * turning of its direction. Tests fill the list in a chosen sequence, call the sort functions and
 * read the rows back, mostly as one column of text. The order and its direction are kept in the
 * state, so each call starts from what the calls before it left. Sorting also has to carry the
 * current row along, and asking for the order already shown must stay without effect.
 */
#include "catalog/core/ordering.h"

#include "state_fixture.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

class OrderingTest : public StateTest {
protected:
    // Returns the track so that a test can look it up again after a sort has moved it. The album
    // is the same throughout, so it can't decide any comparison.
    TSong* add(std::string artist, std::string track, std::string cd, std::string time) {
        return AddTrackTo(state, [&](TSong& song) {
            song.Artist = HeapText(artist);
            song.Album = HeapText("Album");
            song.Track = HeapText(track);
            song.CDID.assign(cd);
            song.PlayTime.assign(time);
        });
    }
    // Walks the list in row order and formats each track with the given function; the static
    // functions below have the matching signature.
    std::vector<std::string> column(std::string (*form)(const TSong&)) const {
        std::vector<std::string> result;
        for (const TSong* song : state.all.songs())
            result.push_back(form(*song));
        return result;
    }
    static std::string Cd(const TSong& s) { return s.CDID.str(); }
    static std::string Time(const TSong& s) { return s.PlayTime.str(); }
    static std::string Artist(const TSong& s) { return s.Artist.str(); }

    std::vector<std::pair<Order, bool>> shown;
};

TEST_F(OrderingTest, KeysCompareAsTextWithoutCase) {
    add("b", "Intro", "CD2", "10:00");
    add("a", "Outro", "CD10", "9:59");
    add("c", "Intro", "cd1", "09:59");
    add("d", "intro", "CD2", "00:10");
    // Digits compare as characters, not as numbers: "CD10" precedes "CD2" because '1' is below
    // '2', and "cd1" comes first as the shorter beginning of "CD10".
    SortCatalogue(state, ByCD);
    EXPECT_EQ(column(Cd), (std::vector<std::string>{"cd1", "CD10", "CD2", "CD2"}));
    EXPECT_EQ(column(Artist), (std::vector<std::string>{"c", "a", "b", "d"}));
    // Times are text too, so "9:59" ends up after "10:00".
    SortCatalogue(state, ByPlayTime);
    EXPECT_EQ(column(Time), (std::vector<std::string>{"00:10", "09:59", "10:00", "9:59"}));
    SortCatalogue(state, ByAlbumTrack); // track name only, then CD
    // "Intro" and "intro" are equal without case, so the CD decides: c on cd1 precedes b and d on
    // CD2, and Outro comes last.
    EXPECT_EQ(column(Artist), (std::vector<std::string>{"c", "b", "d", "a"}));
    SortCatalogue(state, ByArtist);
    EXPECT_EQ(column(Artist), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(OrderingTest, EqualKeysSwapOnEveryRefill) {
    TSong* first = add("same", "t", "CD1", "01:00");
    TSong* second = add("same", "t", "CD1", "01:00");
    SortCatalogue(state, ByArtist);
    EXPECT_EQ(state.all.songs(), (std::vector<TSong*>{second, first}));
    // Turning the direction refills the list, which swaps equal tracks once more; the swap and the
    // turn cancel out, so the rows look the same.
    ReverseOrder(state);
    EXPECT_EQ(state.all.songs(), (std::vector<TSong*>{second, first}));
}

TEST_F(OrderingTest, ReversedShowsTheHighestFirstAndBack) {
    add("a", "x", "CD1", "01:00");
    add("b", "x", "CD3", "01:00");
    add("c", "x", "CD2", "01:00");
    SortCatalogue(state, ByCD);
    ReverseOrder(state);
    EXPECT_TRUE(state.ReversedSort);
    EXPECT_EQ(column(Cd), (std::vector<std::string>{"CD3", "CD2", "CD1"}));
    ReverseOrder(state);
    EXPECT_EQ(column(Cd), (std::vector<std::string>{"CD1", "CD2", "CD3"}));
}

TEST_F(OrderingTest, CurrentTrackStaysCurrentAtTheTopAndAloneSelected) {
    add("c", "x", "CD1", "01:00");
    TSong* b = add("b", "x", "CD3", "01:00");
    add("a", "x", "CD2", "01:00");
    // Track b is current while its neighbours are selected. By CD the rows become c, a, b, so b
    // moves from row 1 to row 2, the other selections are dropped and one request to scroll to row
    // 2 is sent.
    state.all.setCurrentRow(1);
    state.all.setSelected(0, true);
    state.all.setSelected(2, true);
    std::vector<int> tops;
    QObject::connect(&state.all, &TrackList::topRowRequested,
                     [&](int row) { tops.push_back(row); });
    SortCatalogue(state, ByCD);
    const int row = state.all.find(b);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(state.all.currentRow(), row);
    EXPECT_EQ(state.all.selectedRows(), std::vector<int>{row});
    EXPECT_EQ(tops, std::vector<int>{row});
}

TEST_F(OrderingTest, TheSameOrderAgainChangesNothing) {
    add("b", "x", "CD1", "01:00");
    add("a", "x", "CD2", "01:00");
    SortCatalogue(state, ByArtist);
    std::vector<std::pair<int, bool>> notices;
    QObject::connect(&state, &AppState::orderShown, [&](Order order, bool reversed) {
        notices.push_back({order, reversed});
    });
    state.all.setCurrentRow(1);
    SortCatalogue(state, ByArtist);
    // Entry 0 is the artist order already shown, so neither this call nor the one before it may
    // send a notice or move the current row.
    SortByBoxEntry(state, 0);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(state.all.currentRow(), 1);
    // Entry 2 sorts by CD and sends the single notice expected below; entry -1, no choice, is
    // ignored.
    SortByBoxEntry(state, 2);
    SortByBoxEntry(state, -1);
    EXPECT_EQ(state.CurrentOrder, ByCD);
    EXPECT_EQ(notices, (std::vector<std::pair<int, bool>>{{ByCD, false}}));
    EXPECT_EQ(SortBoxEntry(ByPlayTime), 3);
    EXPECT_EQ(SortBoxEntry(ByCD), 2);
}

TEST_F(OrderingTest, ReversedBeforeAnyOrderOnlyTurnsTheMark) {
    add("b", "x", "CD1", "01:00");
    add("a", "x", "CD2", "01:00");
    // Without an order there is nothing to sort by, so the rows stay as added, but the next sort
    // obeys the mark.
    ReverseOrder(state);
    EXPECT_TRUE(state.ReversedSort);
    EXPECT_EQ(state.CurrentOrder, NoOrder);
    EXPECT_EQ(column(Artist), (std::vector<std::string>{"b", "a"}));
    SortByArtistForced(state);
    EXPECT_EQ(column(Artist), (std::vector<std::string>{"b", "a"})); // reversed
    EXPECT_EQ(state.CurrentOrder, ByArtist);
}

TEST_F(OrderingTest, ColumnClicksOrderByTheColumnAndASecondClickReverses) {
    add("b", "y", "CD1", "03:00");
    add("a", "z", "CD3", "01:00");
    add("c", "x", "CD2", "02:00");
    SortCatalogue(state, ByArtist);
    struct Click {
        int column;
        Order order;
        bool reversed;
        std::vector<std::string> artists;
    };
    // The clicks run in sequence on one list, so each row's expectation depends on the rows above
    // it; reordering them changes the results.
    const Click clicks[] = {
        {0, ByArtist, true, {"c", "b", "a"}},      // the order shown: reversed
        {0, ByArtist, false, {"a", "b", "c"}},     // and back
        {1, ByAlbumTrack, false, {"c", "b", "a"}}, // by track: x, y, z
        {2, ByPlayTime, false, {"a", "c", "b"}},   {2, ByPlayTime, true, {"b", "c", "a"}},
        {3, ByCD, true, {"a", "c", "b"}}, // another column keeps the direction, as the menu does
        {4, ByCD, true, {"a", "c", "b"}}, // no such column: nothing
        {-1, ByCD, true, {"a", "c", "b"}},
    };
    for (const Click& click : clicks) {
        SortByColumn(state, click.column);
        EXPECT_EQ(state.CurrentOrder, click.order) << "column " << click.column;
        EXPECT_EQ(state.ReversedSort, click.reversed) << "column " << click.column;
        EXPECT_EQ(column(Artist), click.artists) << "column " << click.column;
    }
    // Column and order must map back to each other, or a click would sort by something other than
    // the column clicked.
    for (const Order order : {ByArtist, ByAlbumTrack, ByPlayTime, ByCD})
        EXPECT_EQ(ColumnOrder(OrderColumn(order)), order);
    EXPECT_EQ(OrderColumn(NoOrder), -1);
}

TEST_F(OrderingTest, EmptyListHasNoCurrentRow) {
    // A forced sort has to cope with no tracks at all: there is no row to make current or to
    // select.
    SortByArtistForced(state);
    EXPECT_EQ(state.all.currentRow(), -1);
    EXPECT_TRUE(state.all.selectedRows().empty());
}

} // namespace
} // namespace kavro
