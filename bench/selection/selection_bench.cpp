// Times dropping a large selection at once and deleting many selected catalogue rows, each
// next to the bare container work the same change needs (the floor no list can beat).

#include "catalog/core/app_state.h"
#include "catalog/core/song.h"
#include "commands/catalogue_editing.h"
#include "commands/catalogue_tracks.h"
#include "scripted_dialogs.h"
#include "selection/selection_drag.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <unordered_set>
#include <vector>

namespace kavro {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Hands AddTracks one track per call until the callback answers false. The running number in the
// file name keeps tracks distinct although discs repeat every 500 and artists every 997: track
// 1000 is on CD0 by Artist 3, as SONG1000.
void FillCatalogue(AppState& state, int count) {
    int i = 0;
    AddTracks(state, [&](TSong& song) {
        // Tested before any field is set, so exactly count tracks are filled in; a count of 0
        // stops at the first call.
        if (i == count)
            return false;
        song.CDID.assign("CD" + std::to_string(i % 500));
        song.FileName = PathText("ARTIST" + std::to_string(i % 997) + "\\ALBUM\\SONG" +
                                 std::to_string(i) + ".MP3");
        song.Artist = HeapText("Artist " + std::to_string(i % 997));
        song.Album = HeapText("Album");
        song.Track = HeapText("Song " + std::to_string(i));
        SetPlayTime(song, 180 + i % 120);
        song.Size = 3000000 + i;
        ++i;
        return true;
    });
}

// Every step-th row of the catalogue, count of them.
std::vector<int> SpreadRows(int count, int step) {
    std::vector<int> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        rows[static_cast<std::size_t>(i)] = i * step;
    return rows;
}

// dropped must lie between 1 and catalogue: 0 would divide by zero, and a larger value gives a
// step of 0, which names row 0 every time.
void BenchDrop(int catalogue, int dropped) {
    ScriptedDialogs dialogs;
    AppState state(dialogs);
    FillCatalogue(state, catalogue);
    // The division rounds down, so the last row stays inside the catalogue: 200000 / 5000 is a
    // step of 40, and the last row is 4999 * 40 = 199960.
    const std::vector<int> rows = SpreadRows(dropped, catalogue / dropped);
    for (const int row : rows)
        state.all.setSelected(row, true);

    auto start = Clock::now();
    DropOnSelection(state, state.all, 0);
    const double ours = MillisecondsSince(start);

    start = Clock::now();
    // No reserve, so the floor includes the vector's own regrowth.
    std::vector<TSong*> floor;
    for (const int row : rows) {
        state.all.song(row)->Number = static_cast<int>(floor.size()) + 1;
        floor.push_back(state.all.song(row));
    }
    const double baseline = MillisecondsSince(start);
    // Prints the selection's own count, which shows how many tracks the drop really added.
    std::printf("drop %d tracks at once:             %9.2f ms   (vector appends: %7.2f ms)\n",
                state.sel.count(), ours, baseline);
    ClearCatalogue(state);
}

void BenchDelete(int catalogue, int deleted) {
    ScriptedDialogs dialogs;
    AppState state(dialogs);
    FillCatalogue(state, catalogue);
    const std::vector<int> rows = SpreadRows(deleted, catalogue / deleted);
    for (const int row : rows)
        state.all.setSelected(row, true);
    // Half of them are in the selection as well.
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        // Numbered before the append, so count() + 1 is the row the track is about to take,
        // counted from 1.
        state.all.song(rows[i])->Number = state.sel.count() + 1;
        state.sel.append(state.all.song(rows[i]));
    }
    state.all.setCurrentRow(0);
    // Has to be in place before the delete starts, as nobody is there to answer a question.
    dialogs.answers = {ResultYes};

    // Copied before the delete changes the catalogue, since rows index the original order, and
    // before the clock starts, so the copy is not timed.
    std::vector<TSong*> copy = state.all.songs();
    auto start = Clock::now();
    DeleteSelectedTracks(state);
    const double ours = MillisecondsSince(start);

    start = Clock::now();
    std::unordered_set<const TSong*> doomed;
    for (const int row : rows)
        doomed.insert(copy[static_cast<std::size_t>(row)]);
    // Compares pointers only and never reads a track, so it does not matter what the delete has
    // done with them.
    std::erase_if(copy, [&](const TSong* song) { return doomed.contains(song); });
    const double baseline = MillisecondsSince(start);
    std::printf("delete %d of %d catalogue rows: %9.2f ms   (hash set + erase_if: %7.2f ms)\n",
                deleted, catalogue, ours, baseline);
    ClearCatalogue(state);
}

} // namespace
} // namespace kavro

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kavro::BenchDrop(200000, 5000);
    kavro::BenchDelete(200000, 5000);
    return 0;
}
