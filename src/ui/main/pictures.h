#pragma once

#include <QIcon>

namespace kavro {

enum class PictureId {
    Setup,
    ClearList,
    LoadList,
    SaveList,
    EditTrack,
    Find,
    Play,
    Pause,
    Stop,
    Previous,
    Next
};

// The picture of a tool or player button: a one-colour glyph drawn as a vector in the
// palette's button text colour whenever it is painted, so that it stands out from the button's
// face in light and dark palettes alike and stays sharp at any scale.
QIcon Picture(PictureId id);

} // namespace kavro
