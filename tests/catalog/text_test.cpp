/*
 * Pins down the helpers that split lines into fields, take paths apart, and pad, convert, replace
 * and compare texts. Most tests run a table of inputs and results, with the input in the message
 * so that a failing row can be told from the others. Fields and character positions count from 1,
 * which leaves 0 to mean that there is none. FirstFields is held to the answers of FieldText and
 * FieldCount, so a change to the splitting rules has to be made in all three.
 */
#include "catalog/core/text.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

TEST(FieldsTest, CountsRunsOfDelimitersAsOneSeparator) {
    // A blank is no delimiter, so " " is one field, while delimiters at either end add none. The
    // quoted b;c counts as two, which makes four in the last case.
    struct Case {
        std::string text;
        int count;
    } cases[] = {{"", 0}, {";;;", 0}, {" ", 1}, {"a;;b;", 2}, {";x", 1}, {"a;\"b;c\";d", 4}};
    for (const auto& c : cases)
        EXPECT_EQ(FieldCount(c.text, ";"), c.count) << c.text;
}

TEST(FieldsTest, FieldTextFieldStartAndFieldsFrom) {
    EXPECT_EQ(FieldText(2, "a;;b;", ";"), "b");
    EXPECT_EQ(FieldText(3, "a;;b;", ";"), "");
    EXPECT_EQ(FieldText(1, ";x", ";"), "x");
    EXPECT_EQ(FieldText(0, "a", ";"), "");
    EXPECT_EQ(FieldStart(0, "a", ";"), 0);
    // Both semicolons are passed over: b is the fourth character.
    EXPECT_EQ(FieldStart(2, "a;;b", ";"), 4);
    EXPECT_EQ(FieldsFrom(2, "a;b;c", ";"), "b;c");
    EXPECT_EQ(FieldsFrom(4, "a;b;c", ";"), "");
}

// Only the lookup by number honours quotes, so D is field 3 although the count is 4; the count can
// be larger than the number of the last field.
TEST(FieldsTest, QuotedFieldRunsToItsClosingQuote) {
    const std::string text = "A;\"B;C\";D";
    EXPECT_EQ(FieldText(2, text, ";"), "\"B;C\"");
    EXPECT_EQ(FieldText(3, text, ";"), "D");
    EXPECT_EQ(FieldCount(text, ";"), 4); // the count ignores quotes
    EXPECT_EQ(FieldText(2, "A;\"unclosed;B", ";"), "\"unclosed;B");
}

TEST(FieldsTest, FirstFieldsAgreesWithFieldTextAndFieldCount) {
    const std::string texts[] = {";a;;\"b;c\"x;d;",
                                 "",
                                 ";;",
                                 "a;b",
                                 "a;b;c;d;e;f;g;h;i",
                                 "\"x;y;z\";b;c;d;e;f;g",
                                 "a;\"open;b;c",
                                 "a;b;c;d;e;\"f;g\""};
    for (const std::string& text : texts) {
        // Five slots are fewer than some texts have fields: for a to i the slots take a to e, yet
        // the result is still 9. A new array for each text starts with empty views, which is also
        // what FieldText gives past the last field.
        std::string_view fields[5];
        EXPECT_EQ(FirstFields(text, ";", fields), FieldCount(text, ";")) << text;
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(fields[n - 1], FieldText(n, text, ";")) << text << " field " << n;
    }
}

// The folder comes without its closing separator, except at a root, where "C:\" or "/" would
// otherwise change its meaning. A name is cut to 64 characters.
TEST(PathsTest, NameAndFolder) {
    struct Case {
        std::string path, name, folder;
    } cases[] = {
        {"C:\\DIR\\FILE.MP3", "FILE.MP3", "C:\\DIR"},
        {"FILE.MP3", "FILE.MP3", ""},
        {"", "", ""},
        {"C:\\FILE", "FILE", "C:\\"},
        {"C:NAME", "NAME", "C:"},
        {"\\NAME", "NAME", "\\"},
        {"/home/u/music.lst", "music.lst", "/home/u"},
        {"/music.lst", "music.lst", "/"},
        {"/data/a:b.lst", "a:b.lst", "/data"}, // a colon is legal in a Linux name
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameOfPath(c.path), c.name) << c.path;
        EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
    }
    EXPECT_EQ(NameOfPath("D:\\" + std::string(70, 'x')), std::string(64, 'x'));
}

// The separator added follows the style of the path. A single letter and a colon is a drive and
// stays as it is; "ab:" is not one and gets a backslash.
TEST(PathsTest, WithSlash) {
    struct Case {
        std::string path, result;
    } cases[] = {{"", ""},
                 {"E:", "E:"},
                 {"D:\\MP3", "D:\\MP3\\"},
                 {"D:\\MP3\\", "D:\\MP3\\"},
                 {"/mnt/cd", "/mnt/cd/"},
                 {"/mnt/cd/", "/mnt/cd/"},
                 {"a:", "a:"},
                 {"ab:", "ab:\\"}};
    for (const auto& c : cases)
        EXPECT_EQ(WithSlash(c.path), c.result) << c.path;
    // No path helper cuts a path: a cut one names another folder.
    const std::string folder = "/" + std::string(265, 'x');
    EXPECT_EQ(WithSlash(folder), folder + "/");
    EXPECT_EQ(FolderOfPath(folder + "/song.mp3"), folder);
    EXPECT_EQ(FolderWithSlash(folder + "/song.mp3"), folder + "/");
    EXPECT_EQ(FolderWithSlash("C:\\DIR\\FILE"), "C:\\DIR\\");
}

TEST(PathsTest, ExtensionOf) {
    // Three characters at most are kept, and a dot in a folder's name starts no extension.
    EXPECT_EQ(ExtensionOf("SONG.MPEG"), "MPE");
    EXPECT_EQ(ExtensionOf("DIR.X\\SONG"), "");
    EXPECT_EQ(ExtensionOf("SONG"), "");
    EXPECT_EQ(ExtensionOf("a.b/song"), "");
    std::size_t dot = 0;
    // The position is only meaningful when an extension was found, so the test stops here if it
    // was not.
    ASSERT_TRUE(FindExtension("A\\B.MP3", dot));
    EXPECT_EQ(dot, 4u);
}

TEST(TextTest, TrimPadUpper) {
    // Control characters are trimmed like blanks. Padding never shortens a text but stops at 255
    // characters, and upper case changes only a to z, leaving the bytes of é alone in either
    // encoding.
    EXPECT_EQ(TrimText(" \t \x01 "), "");
    EXPECT_EQ(TrimText("\t a b \r\n"), "a b");
    EXPECT_EQ(PadText("ABC", 2), "ABC");
    EXPECT_EQ(PadText("AB", 4), "AB  ");
    EXPECT_EQ(PadWith("7", '-', 3), "7--");
    EXPECT_EQ(PadText(std::string(250, 'a'), 300).size(), 255u);
    EXPECT_EQ(UpperText("abz\xe9\xc3\xa9!"), "ABZ\xe9\xc3\xa9!");
    EXPECT_EQ(LargerOf(-3, 2), 2);
}

// Zeros go in front of the finished text, sign included, so -5 at width 3 is "0-5". A longer
// number is not cut, and the result is padded to 20 characters at most, as width 25 shows.
TEST(NumbersTest, ZeroNumberAndNumberText) {
    struct Case {
        int n, width;
        std::string text;
    } cases[] = {{7, 3, "007"}, {1234, 3, "1234"}, {-5, 3, "0-5"},
                 {0, 2, "00"},  {123, 0, "123"},   {42, 25, std::string(18, '0') + "42"}};
    for (const auto& c : cases)
        EXPECT_EQ(ZeroNumber(c.n, c.width), c.text) << c.n << "," << c.width;
    EXPECT_EQ(NumberText(-2147483647 - 1), "-2147483648");
}

// The whole text must be a number or the result is 0, so a 0 does not tell a bad text from a real
// zero. Blanks may lead but not follow. After $ come hexadecimal digits filling up to 32 bits, so
// $FFFFFFFF is -1.
TEST(NumbersTest, TextNumber) {
    struct Case {
        std::string text;
        int value;
    } cases[] = {{" 42", 42},
                 {"42 ", 0},
                 {"$1F", 31},
                 {"", 0},
                 {"3:", 0},
                 {"2147483648", 0},
                 {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1},
                 {"$FFFFFFFF", -1},
                 {"$100000000", 0},
                 {"-$1", 0},
                 {"+7", 7},
                 {"-", 0},
                 {"$", 0},
                 {"0x10", 0},
                 {"00012", 12}};
    for (const auto& c : cases)
        EXPECT_EQ(TextNumber(c.text), c.value) << "'" << c.text << "'";
}

// In "ab" the b becomes bb, and the next b found lies within that insertion, so the work ends
// after one replacement instead of growing the text forever. An empty search text replaces
// nothing.
TEST(ReplaceTest, ReplacesUntilTheNextHitFallsInsideTheInsertion) {
    struct Case {
        std::string text, find, replacement, result;
        int count;
    } cases[] = {{"aaa", "a", "b", "bbb", 3},
                 {"ab", "b", "bb", "abb", 1},
                 {"abc", "", "x", "abc", 0},
                 {"a_b_c", "_", " ", "a b c", 2},
                 {"xyz", "q", "r", "xyz", 0}};
    // Taken by value because ReplaceText changes the text it is given.
    for (auto c : cases) {
        EXPECT_EQ(ReplaceText(c.text, c.find, c.replacement), c.count) << c.result;
        EXPECT_EQ(c.text, c.result);
    }
}

TEST(CompareTest, IgnoresLetterCaseOnly) {
    EXPECT_EQ(CompareText("cd2", "CD2"), 0);
    // Digits compare as characters, not as numbers: 1 comes before 2, so CD10 precedes cd2. Only
    // the sign of the result is relied on here.
    EXPECT_LT(CompareText("CD10", "cd2"), 0);
    EXPECT_LT(CompareText("abc", "abcd"), 0);
    EXPECT_GT(CompareText("b", "A"), 0);
}

} // namespace
} // namespace kavro
