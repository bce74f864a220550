#pragma once

namespace kavro {

class AppState;
class ProgressDialogs;
class TMPEGPlayer;

// "Set Tracks Si&zes && Play Time": measures every track of the catalogue in CD order, from
// the current item to the last, with the player, showing the progress. Stops at the first
// track that cannot be measured, or at the one reached when the user cancels, and makes it
// the current item; after the last track the player is closed.
void SetSizesAndTimes(AppState& state, TMPEGPlayer& player, ProgressDialogs& dialogs);

} // namespace kavro
