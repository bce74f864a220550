#pragma once

#include <QString>

#include <optional>
#include <string>

namespace kavro {

// The file:// URI of a native path's own bytes, so a name in any encoding stays the same file;
// a relative path is taken from the current folder.
QString FileUri(const std::string& path);
// The native path a file:// URI names (on this machine); none for any other URI.
std::optional<std::string> PathOfFileUri(const QString& uri);

} // namespace kavro
