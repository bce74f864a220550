#pragma once

#include <optional>
#include <string>

namespace kavro {

// The picture the desktop shows for a track: the file's own (its ID3v2 front cover, else its
// first picture), written once into cacheFolder under a name made from the picture's contents,
// so the tracks of an album share one file; else a cover.jpg or folder.jpg beside the file (in
// any letter case), also when the file's own picture cannot be written. None when there is
// neither.
std::optional<std::string> CoverPicture(const std::string& trackPath,
                                        const std::string& cacheFolder);

// Where the covers are written: $XDG_CACHE_HOME/kavro/covers (~/.cache when it is not set).
std::string CoverCacheFolder();

} // namespace kavro
