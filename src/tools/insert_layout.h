#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

class TSong;

// A jewel case's printed parts, in millimetres: the front insert and the tray card behind the
// disc, whose two spines fold away at its left and right edges.
namespace insert_mm {
inline constexpr double FrontWidth = 120, FrontHeight = 120;
inline constexpr double BackWidth = 151, BackHeight = 118, Spine = 6.5;
inline constexpr double Bleed = 10;  // paper around a face on a page of its own, for the marks
inline constexpr double Padding = 6; // from a face's edge to its text
inline constexpr double Line = 4.2;  // one track's line
inline constexpr double TitleHeight = 10;
inline constexpr double TotalHeight = 6;
} // namespace insert_mm

// Track lines on each face: the front below its title and above its total, the back in two
// columns between its spines.
inline constexpr int FrontLines =
    static_cast<int>((insert_mm::FrontHeight - 2 * insert_mm::Padding - insert_mm::TitleHeight -
                      insert_mm::TotalHeight) /
                     insert_mm::Line);
inline constexpr int BackColumns = 2;
inline constexpr int BackLinesPerColumn =
    static_cast<int>((insert_mm::BackHeight - 2 * insert_mm::Padding) / insert_mm::Line);

enum class InsertFace { Front, Back };

// One printed face and the tracks it lists, from first (counted from 0).
struct InsertPage {
    InsertFace face;
    int first;
    int count;
    bool operator==(const InsertPage&) const = default;
};

// The faces for a selection of tracks: the front, and as many tray cards as the tracks beyond
// the front need.
std::vector<InsertPage> InsertPages(int tracks);

// What a track's line says: its number, its artist and track name, its play time.
std::string InsertNumber(int number);      // "7."
std::string InsertName(const TSong& song); // "Artist - Track"
// The selection's play time against one 74-minute CD.
std::string InsertTotal(std::int64_t seconds);

// The insert's title when the user gives none: the selection file's name without its folder
// and extension.
std::string DefaultInsertTitle(const std::string& selectionFile);

// The file name the PDF is offered under: the title without quotes (which a file dialog takes
// as marking out several names), slashes as "-", control characters as blanks; "CD insert"
// when nothing is left.
std::string InsertFileName(std::string_view title);

} // namespace kavro
