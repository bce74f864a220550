#pragma once

#include "catalog/core/locator.h"

namespace kavro {

class AppState;
class TMPEGPlayer;
class TSong;

// Fills in a track's size from its file and its play time from the stream length the player
// reports when it opens the file. The file is found through the locator (which may ask for the
// CD, once per CD of a run when givenUp is given); the player's open stream, also a playing one,
// is closed first and the measured one stays open. Errors of the player are dropped. Answers
// true when both size and play time were set.
bool SetTrackSizeAndTime(AppState& state, TMPEGPlayer& player, TSong& song,
                         GivenUpCDs* givenUp = nullptr);

} // namespace kavro
