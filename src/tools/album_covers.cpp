/*
 * Collects one cover for each album among the given songs, up to MaxInsertCovers, in the order in
 * which the songs yield them. AlbumCovers finds each candidate's file and passes it to TrackCover,
 * which prefers the embedded picture to those beside the file. A null QImage means "no cover"
 * throughout.
 */
#include "tools/album_covers.h"

#include "catalog/core/locator.h"
#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "covers/track_picture.h"
#include "platform/files.h"

#include <set>

namespace kavro {
namespace {

// Enough for a cover the width of the front printed at 300 dots an inch.
constexpr int CoverPixels = 1417;

// Smaller images are not enlarged. One of 2834 by 1000 becomes 1417 by 500.
QImage Bounded(QImage image) {
    if (image.width() > CoverPixels || image.height() > CoverPixels)
        image =
            image.scaled(CoverPixels, CoverPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage FromBytes(const std::string& bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size()));
}

} // namespace

QImage TrackCover(const std::string& path) {
    // Embedded bytes that do not decode give a null image, and the search goes on beside the file.
    if (const std::optional<TrackPicture> embedded = EmbeddedPicture(path))
        if (QImage cover = FromBytes(embedded->bytes); !cover.isNull())
            return Bounded(std::move(cover));
    // A picture beside the file that is none is passed over for the next.
    for (const std::string& beside : PicturesBeside(path)) {
        std::string bytes;
        if (QImage cover = ReadWholeFile(beside, bytes) ? FromBytes(bytes) : QImage();
            !cover.isNull())
            return Bounded(std::move(cover));
    }
    return {};
}

std::vector<QImage> AlbumCovers(const Settings& settings, const std::vector<const TSong*>& songs) {
    std::vector<QImage> covers;
    std::set<std::string> done; // albums with a cover
    for (const TSong* song : songs) {
        if (covers.size() == MaxInsertCovers)
            break;
        std::string album = UpperText(song->CDID.view());
        // The separator keeps the two parts apart: without it "AB" with "C" and "A" with "BC"
        // would be the same album.
        album += '\n';
        album += UpperText(TrimView(song->Album.view()));
        if (done.contains(album))
            continue;
        std::string path = song->FileName.str();
        if (!FindOnSourcePaths(settings, path, song->Size))
            continue;
        QImage cover = TrackCover(path);
        if (cover.isNull())
            continue;
        covers.push_back(std::move(cover));
        // Marked only once a cover is found, so when one track has no file or picture, a later
        // track of the same album is still tried.
        done.insert(album);
    }
    return covers;
}

} // namespace kavro
