#include "mpris/cover_art.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <filesystem>
#include <system_error>

namespace kavro {
namespace {

struct Picture {
    QByteArray bytes;
    QString mimeType;
};

std::optional<Picture> EmbeddedPicture(const std::string& trackPath) {
    TagLib::MPEG::File file(trackPath.c_str(), false);
    if (!file.isValid() || !file.hasID3v2Tag())
        return std::nullopt;
    const TagLib::ID3v2::FrameList& frames = file.ID3v2Tag()->frameListMap()["APIC"];
    const TagLib::ID3v2::AttachedPictureFrame* chosen = nullptr;
    for (const TagLib::ID3v2::Frame* frame : frames) {
        const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (!picture || picture->picture().isEmpty())
            continue;
        if (!chosen || (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover &&
                        chosen->type() != TagLib::ID3v2::AttachedPictureFrame::FrontCover))
            chosen = picture;
    }
    if (!chosen)
        return std::nullopt;
    const TagLib::ByteVector& data = chosen->picture();
    return Picture{QByteArray(data.data(), static_cast<qsizetype>(data.size())),
                   QString::fromStdString(chosen->mimeType().to8Bit(true)).toLower()};
}

// The file name's extension for a picture's type; pictures tagged without a usable type are
// mostly JPEG, which the desktop recognises by its contents anyway.
QString ExtensionOf(const QString& mimeType) {
    if (mimeType == "image/png" || mimeType == "png")
        return "png";
    if (mimeType == "image/gif")
        return "gif";
    if (mimeType == "image/webp")
        return "webp";
    return "jpg";
}

std::optional<std::string> Cached(const Picture& picture, const std::string& cacheFolder) {
    const QString folder = QFile::decodeName(QByteArray::fromStdString(cacheFolder));
    const QString name =
        QString::fromLatin1(
            QCryptographicHash::hash(picture.bytes, QCryptographicHash::Sha1).toHex()) +
        '.' + ExtensionOf(picture.mimeType);
    const QString path = QDir(folder).filePath(name);
    if (!QFile::exists(path)) {
        if (!QDir().mkpath(folder))
            return std::nullopt;
        // Written whole or not at all, so a reader never sees half a picture.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(picture.bytes) != picture.bytes.size() ||
            !file.commit())
            return std::nullopt;
    }
    return QFile::encodeName(path).toStdString();
}

std::optional<std::string> PictureBeside(const std::string& trackPath) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::path(trackPath).parent_path();
    for (const char* wanted : {"cover.jpg", "folder.jpg"}) {
        for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
             !error && entry != end; entry.increment(error)) {
            const QString name = QFile::decodeName(entry->path().filename().c_str());
            if (name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0 &&
                entry->is_regular_file(error))
                return fs::absolute(entry->path(), error).string();
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> CoverPicture(const std::string& trackPath,
                                        const std::string& cacheFolder) {
    if (const std::optional<Picture> embedded = EmbeddedPicture(trackPath)) {
        if (std::optional<std::string> cached = Cached(*embedded, cacheFolder))
            return cached;
    }
    return PictureBeside(trackPath);
}

std::string CoverCacheFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QFile::encodeName(QDir(cache).filePath("kavro/covers")).toStdString();
}

} // namespace kavro
