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

// The picture of a tool or player button: the desktop's icon theme where it has one, else the
// toolkit style's own or one built into the program; every button has a picture of its own.
QIcon Picture(PictureId id);

} // namespace kavro
