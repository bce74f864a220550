#include "tools/album_covers.h"

#include "catalog/core/locator.h"
#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/native_path.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tfilestream.h>

#include <set>

namespace kavro {
namespace {

// Enough for a cover the width of the front printed at 300 dots an inch.
constexpr int CoverPixels = 1417;

QImage Bounded(QImage image) {
    if (image.width() > CoverPixels || image.height() > CoverPixels)
        image =
            image.scaled(CoverPixels, CoverPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage EmbeddedCover(const std::string& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return {};
    TagLib::FileStream stream(fd, true); // closes the descriptor
    if (!stream.isOpen()) {
        CloseDescriptor(fd);
        return {};
    }
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    TagLib::ID3v2::Tag* tag = file.isValid() ? file.ID3v2Tag() : nullptr;
    if (!tag)
        return {};
    const TagLib::ID3v2::AttachedPictureFrame* chosen = nullptr;
    for (const TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
        const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (!picture)
            continue;
        if (!chosen || picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover)
            chosen = picture;
        if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover)
            break;
    }
    if (!chosen)
        return {};
    const TagLib::ByteVector data = chosen->picture();
    return QImage::fromData(reinterpret_cast<const uchar*>(data.data()),
                            static_cast<int>(data.size()));
}

QImage FolderCover(const std::string& path) {
    const std::string folder = FolderOfPath(path);
    const FolderEntries entries = ListFolder(NativePath(folder.empty() ? "." : folder));
    for (const char* wanted : {"COVER.JPG", "FOLDER.JPG"}) {
        for (const std::string& name : entries.files) {
            if (UpperText(name) != wanted)
                continue;
            std::string contents;
            if (ReadWholeFile(WithSlash(folder) + name, contents))
                if (QImage image = QImage::fromData(reinterpret_cast<const uchar*>(contents.data()),
                                                    static_cast<int>(contents.size()));
                    !image.isNull())
                    return image;
        }
    }
    return {};
}

} // namespace

QImage TrackCover(const std::string& path) {
    QImage cover = EmbeddedCover(path);
    if (cover.isNull())
        cover = FolderCover(path);
    return cover.isNull() ? cover : Bounded(std::move(cover));
}

std::vector<QImage> AlbumCovers(const Settings& settings, const std::vector<const TSong*>& songs) {
    std::vector<QImage> covers;
    std::set<std::string> done; // albums with a cover
    for (const TSong* song : songs) {
        if (covers.size() == MaxInsertCovers)
            break;
        std::string album = UpperText(song->CDID.view());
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
        done.insert(album);
    }
    return covers;
}

} // namespace kavro
