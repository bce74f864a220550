#include "mpris/cover_art.h"

#include "covers/track_picture.h"
#include "platform/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace kavro {
namespace {

// The file name's extension for a picture's type; pictures tagged without a usable type are
// mostly JPEG, which the desktop recognises by its contents anyway.
QString ExtensionOf(const std::string& mimeType) {
    if (mimeType == "image/png" || mimeType == "png")
        return "png";
    if (mimeType == "image/gif")
        return "gif";
    if (mimeType == "image/webp")
        return "webp";
    return "jpg";
}

std::optional<std::string> Cached(const TrackPicture& picture, const std::string& cacheFolder) {
    const QString folder = QFile::decodeName(QByteArray::fromStdString(cacheFolder));
    const QByteArray bytes = QByteArray::fromStdString(picture.bytes);
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()) +
        '.' + ExtensionOf(picture.mimeType);
    const std::string path = QFile::encodeName(QDir(folder).filePath(name)).toStdString();
    if (!FilePresent(path)) {
        // Written whole or not at all, so a reader never sees half a picture.
        std::string error;
        if (!QDir().mkpath(folder) || !ReplaceFile(path, picture.bytes, error))
            return std::nullopt;
    }
    return path;
}

} // namespace

std::optional<std::string> CoverPicture(const std::string& trackPath,
                                        const std::string& cacheFolder) {
    if (const std::optional<TrackPicture> embedded = EmbeddedPicture(trackPath)) {
        if (std::optional<std::string> cached = Cached(*embedded, cacheFolder))
            return cached;
    }
    const std::vector<std::string> beside = PicturesBeside(trackPath);
    if (beside.empty())
        return std::nullopt;
    std::error_code error;
    return std::filesystem::absolute(beside.front(), error).string();
}

std::string CoverCacheFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QFile::encodeName(QDir(cache).filePath("kavro/covers")).toStdString();
}

} // namespace kavro
