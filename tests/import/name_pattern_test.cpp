#include "import/name_pattern.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

TEST(NamePattern, TokensReplacedAfterUpperCasing) {
    EXPECT_EQ(NamePattern("Artist-Album-Track"), "%1-%2-%3");
    EXPECT_EQ(NamePattern("-artist_TRACK"), "-%1_%3");
    EXPECT_EQ(NamePattern("Track (x)"), "%3 (X)");
    EXPECT_EQ(NamePattern(""), "");
}

TEST(ApplyNamePattern, ReadsTheNamesAFormatGives) {
    struct Case {
        const char* format;
        const char* text;
        const char* artist;
        const char* album;
        const char* track;
    };
    // The fields start as one blank each, as for a row; extracted names follow a joining blank.
    const Case cases[] = {
        {"Artist-Album-Track", "U2-Pop-Discotheque", "  U2", "  Pop", "  Discotheque"},
        {"-Artist-Album-Track", "XKW-U2-Pop-Discotheque", "  U2", "  Pop", "  Discotheque"},
        {"Artist-Track", "NoDashAtAll", "  NoDashAtAll", " ", " "},
        {"Track", "01 - Some Song", " ", " ", "  01 - Some Song"},
        {"Track-Album-Track", "01-Pop-One", " ", "  Pop", "  01 One"},
        {"Track-Artist-Track", "02 - Abba - Waterloo", "  Abba", " ", "  02 Waterloo"},
        {"Artist_Album_Track", "a_b_c_d", "  a", "  b", "  c_d"},
        {"Artist - Track", "Mira - Blue Rain", "  Mira", " ", "  Blue Rain"},
        // separators are compared without regard to the case of a to z
        {"ArtistXTrack", "OnexTwo", "  One", " ", "  Two"},
        // a separator missing from the name leaves the rest unread
        {"Artist-Album-Track", "U2-Pop", "  U2", "  Pop", " "},
        // an unknown token reads nothing; a trailing % is passed over
        {"%9Artist", "Name", "  Name", " ", " "},
        {"Artist%", "Name", "  Name", " ", " "},
        {"", "Name", " ", " ", " "},
        {"Artist-Album-Track", "", " ", " ", " "},
    };
    for (const Case& c : cases) {
        PatternNames names{" ", " ", " "};
        ApplyNamePattern(NamePattern(c.format), c.text, names);
        EXPECT_EQ(names.artist, c.artist) << c.format << " on " << c.text;
        EXPECT_EQ(names.album, c.album) << c.format << " on " << c.text;
        EXPECT_EQ(names.track, c.track) << c.format << " on " << c.text;
    }
}

TEST(ApplyNamePattern, EmptyFieldsTakeTheNameWithoutAJoiningBlank) {
    PatternNames names;
    ApplyNamePattern(NamePattern("Artist-Album"), "U2-Pop", names);
    EXPECT_EQ(names.artist, "U2");
    EXPECT_EQ(names.album, "Pop");
    EXPECT_EQ(names.track, "");
}

} // namespace
} // namespace kavro
