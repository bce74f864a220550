#pragma once

#include <QImage>

#include <cstddef>
#include <string>
#include <vector>

namespace kavro {

struct Settings;
class TSong;

// The most covers the insert's front shows.
inline constexpr std::size_t MaxInsertCovers = 9;

// A track file's cover: the front cover among the pictures of its ID3v2 tag (else the first
// of them), else cover.jpg or folder.jpg beside it, in any letter case. Null when it has none.
QImage TrackCover(const std::string& path);

// The covers of the albums of songs (tracks of one CD and album name, letter case aside), in
// the order the albums first appear, at most MaxInsertCovers: of each album the cover of the
// first of its tracks that has one. Only the files found on the source paths as they are are
// read; the CDs of the others are never asked for.
std::vector<QImage> AlbumCovers(const Settings& settings, const std::vector<const TSong*>& songs);

} // namespace kavro
