#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavro {

// A picture kept in a track file's tag.
struct TrackPicture {
    std::string bytes;
    std::string mimeType; // as tagged, in lower case
};

// The picture of a track file's ID3v2 tag that stands for its album: its front cover, else its
// first picture; pictures without bytes do not count. None when there is none or the file
// cannot be read.
std::optional<TrackPicture> EmbeddedPicture(const std::string& trackPath);

// The regular files named cover.jpg, then those named folder.jpg (in any letter case), beside
// the track file: their paths, in the folder of trackPath as it is written.
std::vector<std::string> PicturesBeside(const std::string& trackPath);

} // namespace kavro
