#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kavro {

// Stored texts are bytes. For display they are read as UTF-8, or as Windows-1252 where they
// are not valid UTF-8, so catalogues written on the old platform show their accents.
QString DisplayText(std::string_view text);

// Text typed by the user is stored as UTF-8.
std::string StoredText(const QString& text);

} // namespace kavro
