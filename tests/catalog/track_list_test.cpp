/*
 * Checks how TrackList ties the current row to the selected rows. The fixture owns the songs and
 * two lists, one built with default row selection and one with RowSelection::CurrentOnly. The
 * parameterised test fills the second list, makes row 2 current, applies the change of its case
 * and compares both the current row and the selection with the expected row. A last test shows
 * that the default list keeps the two apart.
 */
#include "catalog/core/song.h"
#include "catalog/core/track_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace kavro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::string ArtistOnly(const TSong& song) {
    return song.Artist.str();
}

class TrackListTest : public testing::Test {
protected:
    void fill(TrackList& list, int rows) {
        for (int i = 0; i < rows; ++i) {
            songs.emplace_back().Artist = HeapText("A" + std::to_string(i));
            list.append(&songs.back());
        }
    }

    // A deque, since growing at its end leaves existing elements in place, so pointers already
    // given to a list stay valid. Declared before the lists, so it is destroyed after them.
    std::deque<TSong> songs;
    TrackList several{ArtistOnly};
    TrackList currentOnly{ArtistOnly, RowSelection::CurrentOnly};
};

// The change acts on a list of five rows, 0 to 4, with row 2 current; current is the row expected
// afterwards.
struct CurrentCase {
    const char* name;
    std::function<void(TrackList&)> change;
    int current; // -1: no current row and nothing selected
};

class CurrentOnlyTest : public TrackListTest, public testing::WithParamInterface<CurrentCase> {};

// Whatever moves the current row, it is the one row drawn as selected.
TEST_P(CurrentOnlyTest, TheCurrentRowIsTheOneSelectedRow) {
    fill(currentOnly, 5);
    currentOnly.setCurrentRow(2);
    GetParam().change(currentOnly);
    EXPECT_EQ(currentOnly.currentRow(), GetParam().current);
    if (GetParam().current < 0)
        EXPECT_THAT(currentOnly.selectedRows(), IsEmpty());
    else
        EXPECT_THAT(currentOnly.selectedRows(), ElementsAre(GetParam().current));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CurrentOnlyTest,
    testing::Values(
        CurrentCase{"Set", [](TrackList&) {}, 2},
        CurrentCase{"Moved", [](TrackList& l) { l.setCurrentRow(4); }, 4},
        CurrentCase{"None", [](TrackList& l) { l.setCurrentRow(-1); }, -1},
        CurrentCase{"OtherRowSelected", [](TrackList& l) { l.setSelected(0, true); }, 2},
        CurrentCase{"CurrentDeselected", [](TrackList& l) { l.setSelected(2, false); }, 2},
        CurrentCase{"SelectionCleared", [](TrackList& l) { l.clearSelection(); }, 2},
        CurrentCase{"RowInsertedAbove", [](TrackList& l) { l.insert(0, l.song(4)); }, 3},
        CurrentCase{"CurrentRemoved", [](TrackList& l) { l.remove(2); }, 1},
        CurrentCase{"FirstRemovedWhileCurrent",
                    [](TrackList& l) {
                        // Row 0 has none above it to fall back on, so the row that moves up into
                        // its place is expected to be current.
                        l.setCurrentRow(0);
                        l.remove(0);
                    },
                    0},
        CurrentCase{"SeveralRemoved",
                    [](TrackList& l) {
                        // Of the removed rows just row 0 lies above the current one, so 2 becomes
                        // 1; removing row 4 does not shift it.
                        l.removeRows({0, 4});
                    },
                    1},
        CurrentCase{"Emptied", [](TrackList& l) { l.clear(); }, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackListTest, WithSeveralTheCurrentRowNeedNotBeSelected) {
    fill(several, 4);
    several.setSelected(0, true);
    several.setSelected(3, true);
    several.setCurrentRow(1);
    EXPECT_EQ(several.currentRow(), 1);
    EXPECT_THAT(several.selectedRows(), ElementsAre(0, 3));
}

} // namespace
} // namespace kavro
