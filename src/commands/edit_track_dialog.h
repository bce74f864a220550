#pragma once

#include <string>

namespace kavro {

// The edit dialog of one track's names, as the catalogue editing commands ask for it; the
// window opens the real dialog, tests script it.
class EditTrackDialogs {
public:
    virtual ~EditTrackDialogs() = default;

    // The file name is shown read-only. Answers yes when the user confirmed, with the three
    // names as edited.
    virtual bool editTrack(const std::string& fileName, std::string& artist, std::string& album,
                           std::string& track) = 0;
};

} // namespace kavro
