/*
 * Converts between stored bytes and Qt strings; text read as Windows-1252 comes back from
 * StoredText as UTF-8, so its bytes may differ.
 */
#include "catalog/core/display_text.h"

#include "catalog/core/text.h"

namespace kavro {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString DisplayText(std::string_view text) {
    if (IsValidUtf8(text))
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // In this fallback each byte becomes exactly one character, so the length is known beforehand.
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (char ch : text) {
        // Unsigned, as a plain char may be negative above 0x7F. Byte 0x93 takes table entry 0x13;
        // 0xE9 stands for itself.
        const auto c = static_cast<unsigned char>(ch);
        *out++ = QChar(c >= 0x80 && c < 0xA0 ? Cp1252High[c - 0x80] : char16_t(c));
    }
    return result;
}

std::string StoredText(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace kavro
