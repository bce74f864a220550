/*
 * Turns a disc's title and its tracks' names into the text of a cdrdao TOC file. Each name is
 * first made Latin-1, one byte a character; then the disc's performer is settled, all names are
 * cut together to fit, and quoting comes last. The cut has to see the converted names, since
 * conversion changes their length, and to precede the quoting, whose escapes are not counted in
 * the packs.
 */
#include "output/toc_file.h"

#include "catalog/core/text.h"
#include "output/shell_batch.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace kavro {
namespace {

constexpr std::size_t FieldWidth = 80;
constexpr std::size_t PackBytes = 12;
// A block numbers its packs with one byte, up to 254 as burners count them, and three of them
// give its sizes.
constexpr std::size_t TextPacks = 255 - 3;

// Windows-1252's characters at 0x80 to 0x9F that have a plain form; the others have none.
char32_t Windows1252(unsigned char c) {
    switch (c) {
    case 0x85:
        return U'\u2026';
    case 0x91:
        return U'\u2018';
    case 0x92:
        return U'\u2019';
    case 0x93:
        return U'\u201C';
    case 0x94:
        return U'\u201D';
    case 0x96:
        return U'\u2013';
    case 0x97:
        return U'\u2014';
    default:
        return c < 0x80 || c >= 0xA0 ? c : U'?';
    }
}

void AddLatin1(std::string& out, char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        out += ' ';
    else if (c <= 0xFF)
        out += static_cast<char>(c);
    else if (c == U'\u2018' || c == U'\u2019')
        out += '\'';
    else if (c == U'\u201C' || c == U'\u201D')
        out += '"';
    else if (c == U'\u2013' || c == U'\u2014')
        out += '-';
    else if (c == U'\u2026')
        out += "...";
    else
        out += '?';
}

// Names of one kind run on from pack to pack, so only their total is rounded up: titles of 5 and
// 10 bytes make 6 + 11 = 17 bytes, hence 2 packs.
std::size_t Packs(const std::vector<CueTrack>& fields, std::string CueTrack::*name) {
    std::size_t bytes = 0;
    for (const CueTrack& field : fields)
        bytes += (field.*name).size() + 1; // each ends in a zero byte
    return (bytes + PackBytes - 1) / PackBytes;
}

// Trims again after cutting, as the cut may fall just behind a blank; the result can be shorter
// than width.
void Cut(std::string& text, std::size_t width) {
    if (text.size() > width)
        text = std::string(TrimView(std::string_view(text).substr(0, width)));
}

// A name between the format's double quotes: quotes and backslashes escaped, and the bytes
// past ASCII as octal escapes, so that the file reads alike in any character set.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // A plain char may be negative past ASCII, which would fail the comparison below and print
        // wrongly.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte >= 0x80) {
            // Room for the backslash, three digits and the closing zero: byte 0xE9 becomes \351.
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            quoted += octal;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

void AddCdText(std::string& toc, const CueTrack& names) {
    toc += "  LANGUAGE 0 {\n"
           "    TITLE " +
           Quoted(names.title) +
           "\n"
           "    PERFORMER " +
           Quoted(names.performer) +
           "\n"
           "  }\n";
}

} // namespace

std::string CdTextLatin1(std::string_view text) {
    std::string latin1;
    // One invalid sequence makes the whole name read as Windows-1252, never a part of it.
    if (IsValidUtf8(text)) {
        const QString characters =
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        for (const char32_t c : characters.toUcs4())
            AddLatin1(latin1, c);
    } else {
        for (const char c : text)
            AddLatin1(latin1, Windows1252(static_cast<unsigned char>(c)));
    }
    return std::string(TrimView(latin1));
}

void FitCdText(std::vector<CueTrack>& fields) {
    std::size_t width = FieldWidth;
    // Lowers one width common to titles and performers until both fit, so shorter names stay
    // whole. With 100 fields all full and without blanks, width 15 needs 2 * 134 packs and width
    // 14 needs 2 * 125 = 250, which fits.
    for (;;) {
        for (CueTrack& field : fields) {
            Cut(field.title, width);
            Cut(field.performer, width);
        }
        // Stopping at 0 also keeps the unsigned width from wrapping round.
        if (width == 0 ||
            Packs(fields, &CueTrack::title) + Packs(fields, &CueTrack::performer) <= TextPacks)
            return;
        --width;
    }
}

std::string TocFileText(std::string_view title, const std::vector<CueTrack>& tracks) {
    std::vector<CueTrack> fields;
    fields.reserve(tracks.size() + 1);
    fields.push_back({{}, CdTextLatin1(title)});
    for (const CueTrack& track : tracks)
        fields.push_back({CdTextLatin1(track.performer), CdTextLatin1(track.title)});
    // Compares converted but still uncut names, so performers that differ only past the cut still
    // count as different.
    const bool onePerformer =
        tracks.empty() || std::all_of(fields.begin() + 1, fields.end(), [&](const CueTrack& t) {
            return t.performer == fields[1].performer;
        });
    fields[0].performer = tracks.empty() ? "" : onePerformer ? fields[1].performer : "Various";
    FitCdText(fields);

    std::string toc = "CD_DA\n"
                      "CD_TEXT {\n"
                      "  LANGUAGE_MAP {\n"
                      "    0 : EN\n"
                      "  }\n";
    AddCdText(toc, fields[0]);
    toc += "}\n";
    // Entry 0 is the disc, so row is also the track's number, counted from 1.
    for (std::size_t row = 1; row < fields.size(); ++row) {
        toc += "\nTRACK AUDIO\n"
               "CD_TEXT {\n";
        AddCdText(toc, fields[row]);
        toc += "}\n"
               "FILE \"" +
               SongFileName(static_cast<int>(row)) + "\" 0\n";
    }
    return toc;
}

} // namespace kavro
