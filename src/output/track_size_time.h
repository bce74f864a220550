#pragma once

#include "catalog/core/locator.h"
#include "output/measure_ahead.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace kavro {

class AppState;
class TMPEGPlayer;
class TSong;

// Fills in a track's size from its file and its play time from the stream length the player
// reports when it opens the file. The file is found through the locator (which may ask for the
// CD, once per CD of a run when givenUp is given) by its name alone, whatever size the
// catalogue knew: measuring is what brings the size of a re-tagged file up to date; the player's
// open stream, also a playing one, is closed first and the measured one stays open. Errors of the
// player are dropped. Answers true when both size and play time were set.
bool SetTrackSizeAndTime(AppState& state, TMPEGPlayer& player, TSong& song,
                         GivenUpCDs* givenUp = nullptr);

// How measuring a track ended: its file was not found, or was found but is empty or could not
// be opened by the player.
enum class Measured { Done, NotFound, NotDecoded };

// SetTrackSizeAndTime for tracks taken one after another, with the same results and the same
// questions, their files measured ahead on worker threads while no question is open: a track
// whose file is not found without asking stops the workers and goes the usual way (the locator
// asks for its CD), and the workers start again after it, so that nothing they measure comes
// from a disc taken out meanwhile. The player's stream is closed and named after each file as
// when it measures; the workers' players measure, so no stream stays open in it.
class TrackMeasuring {
public:
    // find, when given, tells the workers where a track's file is in place of the locator's
    // search; it must name the file the locator would find.
    TrackMeasuring(AppState& state, TMPEGPlayer& player, std::vector<TSong*> songs,
                   GivenUpCDs* givenUp = nullptr, FindTrackFile find = {});
    ~TrackMeasuring();
    TrackMeasuring(const TrackMeasuring&) = delete;
    TrackMeasuring& operator=(const TrackMeasuring&) = delete;

    // SetTrackSizeAndTime for songs[i]; i counts up from 0.
    bool measure(std::size_t i);
    // How many tracks measured so far had a size other than the one the catalogue knew.
    int resized() const { return resized_; }
    // How many were found but could not be measured: empty, or not opened by the player.
    int notDecoded() const { return notDecoded_; }

private:
    Measured measureSong(std::size_t i, TSong& song);

    AppState& state_;
    TMPEGPlayer& player_;
    const std::vector<TSong*> songs_;
    GivenUpCDs* givenUp_;
    FindTrackFile find_;
    std::unique_ptr<MeasureAhead> ahead_;
    int resized_ = 0;
    int notDecoded_ = 0;
};

} // namespace kavro
