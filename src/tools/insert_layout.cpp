/*
 * Works out what a printed CD insert says and how its tracks are spread over the faces.
 * InsertPages divides the track numbers, and the other functions make the texts, from a line's
 * number to the PDF's file name.
 */
#include "tools/insert_layout.h"

#include "catalog/core/song.h"
#include "catalog/core/text.h"

#include <algorithm>

namespace kavro {
namespace {

constexpr std::int64_t CdSeconds = 74 * 60;

std::string MinutesAndSeconds(std::int64_t seconds) {
    // 4509 seconds give "75:09"; minutes are not turned into hours.
    return NumberText(static_cast<std::int32_t>(seconds / 60)) + ":" +
           ZeroNumber(static_cast<std::int32_t>(seconds % 60), 2);
}

} // namespace

std::vector<InsertPage> InsertPages(int tracks) {
    // The front is there even with no tracks. It takes 21 lines and a tray card 2 x 25, so 80
    // tracks give 21, 50 and 9.
    std::vector<InsertPage> pages{{InsertFace::Front, 0, std::min(tracks, FrontLines)}};
    for (int first = FrontLines; first < tracks; first += BackColumns * BackLinesPerColumn)
        pages.push_back(
            {InsertFace::Back, first, std::min(tracks - first, BackColumns * BackLinesPerColumn)});
    return pages;
}

std::string InsertNumber(int number) {
    return NumberText(number) + ".";
}

std::string InsertName(const TSong& song) {
    const std::string_view artist = TrimView(song.Artist.view());
    const std::string_view track = TrimView(song.Track.view());
    // With one name missing the other stands without the dash; with both missing the result is
    // empty.
    if (artist.empty() || track.empty())
        return std::string(artist.empty() ? track : artist);
    return std::string(artist) + " - " + std::string(track);
}

std::string InsertTotal(std::int64_t seconds) {
    std::string total = "Total " + MinutesAndSeconds(seconds) + " of 74:00";
    // Exactly 74:00 still fits; 4500 seconds add ", 1:00 too long".
    if (seconds > CdSeconds)
        total += ", " + MinutesAndSeconds(seconds - CdSeconds) + " too long";
    return total;
}

std::string DefaultInsertTitle(const std::string& selectionFile) {
    std::string name = NativeNameOf(selectionFile);
    if (std::size_t dot = 0; FindExtension(name, dot))
        name.resize(dot - 1);
    return name;
}

std::string InsertFileName(std::string_view title) {
    std::string name;
    for (const char c : title) {
        if (c == '"') // a file dialog takes quotes as marking out several names
            continue;
        const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        name += c == '/' || c == '\\' ? '-' : control ? ' ' : c;
    }
    // Trimmed after the replacing, so that blanks made from control characters at the ends go too.
    name = TrimText(name);
    return (name.empty() ? std::string("CD insert") : name) + ".pdf";
}

} // namespace kavro
