#include "instance/file_uri.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace kavro {

QString FileUri(const std::string& path) {
    QByteArray bytes = QByteArray::fromStdString(path);
    if (!bytes.startsWith('/'))
        bytes = QFile::encodeName(QDir::currentPath()) + '/' + bytes;
    return QString::fromLatin1("file://" + bytes.toPercentEncoding("/"));
}

std::optional<std::string> PathOfFileUri(const QString& uri) {
    const QByteArray bytes = uri.toUtf8();
    for (const QByteArray host : {QByteArray("file://"), QByteArray("file://localhost")})
        if (bytes.startsWith(host + '/'))
            return QByteArray::fromPercentEncoding(bytes.mid(host.size())).toStdString();
    return std::nullopt;
}

} // namespace kavro
