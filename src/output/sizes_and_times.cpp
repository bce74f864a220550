#include "output/sizes_and_times.h"

#include "catalog/core/app_state.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "output/track_size_time.h"
#include "player/mpeg_error.h"
#include "player/mpeg_player.h"

#include <algorithm>
#include <string>

namespace kavro {
namespace {

// The list draws selected rows only, so the track the walk stopped at becomes the one selected
// row as well as the current one: the user sees what Space or Delete would act on.
void ShowStop(TrackRows& list, int row) {
    list.clearSelection();
    list.setSelected(row, true);
    list.setCurrentRow(row);
}

// Tracks whose size changed were re-tagged or replaced since they were catalogued.
void TellResized(AppState& state, int resized) {
    if (resized == 0)
        return;
    Tell(state.dialogs,
         NumberText(resized) +
             (resized == 1 ? " track had another size than the catalogue's; its size and play "
                             "time are updated."
                           : " tracks had another size than the catalogue's; their sizes and "
                             "play times are updated."),
         MessageKind::Information);
}

} // namespace

void SetSizesAndTimes(AppState& state, TMPEGPlayer& player, ProgressDialogs& dialogs) {
    if (state.CurrentOrder != ByCD) {
        Tell(state.dialogs, "You must sort the tracks by CD first (Database->Sort)",
             MessageKind::Error);
        return;
    }
    if (!Confirmed(state.dialogs, "This will set Tracks sizes and play times from the mp3 "
                                  "files(If added manualy to the DB). It will start from the "
                                  "selected Track. Continue ?"))
        return;

    TrackRows& list = state.all;
    const int first = std::max(list.currentRow(), 0);
    const int count = list.count() - first;
    int stoppedAt = -1;
    int resized = 0;
    {
        ProgressScope progress(dialogs, "Set Tracks Sizes & Play Time");
        TrackMeasuring measuring(state, player, {list.songs().begin() + first, list.songs().end()});
        for (int done = 0; done < count && stoppedAt < 0; ++done) {
            const int row = first + done;
            const bool going =
                progress.show(done, count,
                              "Track " + std::to_string(done + 1) + " of " + std::to_string(count) +
                                  ": " + list.song(row)->FileName.str());
            if (!going || !measuring.measure(static_cast<std::size_t>(done)))
                stoppedAt = row;
        }
        resized = measuring.resized();
        // The rows are drawn anew once, not as each track is measured.
        list.refresh(first, stoppedAt < 0 ? list.count() - 1 : stoppedAt - 1);
    }
    if (stoppedAt >= 0)
        ShowStop(list, stoppedAt);
    else
        // Only lets go of the file measured last, so that its disc can be taken out; the sizes
        // and times are stored already, and a failed close leaves nothing open either.
        static_cast<void>(player.TryClose());
    TellResized(state, resized);
}

} // namespace kavro
