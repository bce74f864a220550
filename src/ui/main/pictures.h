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
// one built into the toolkit's style.
QIcon Picture(PictureId id);

} // namespace kavro
