/*
 * Checks the reading and editing of INI text, its saving and loading, and how the settings are
 * filled from it. The profile tests parse or build text in memory and compare either single values
 * or the whole text, since lines that were not touched have to survive an edit. The configuration
 * tests then feed such text to ReadConfiguration and check the source paths, which are numbered
 * from 1, and the other values.
 */
#include "catalog/settings/profile.h"

#include "catalog/settings/configuration_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

TEST(ProfileTest, ReadsWithTheUsualRules) {
    // The text mixes the line ends CR LF, LF and a lone CR, and puts blanks around the section
    // name, the key and the value. The lone CR after the cd line must end it, or Player would be
    // swallowed by its value.
    const Profile profile = Profile::Parse("; comment\r\n"
                                           "[ kavro ]\n"
                                           "  cd =  e:\\  \r"
                                           "Player=\"C:\\My Player\\p.exe\"\r\n"
                                           "Quoted=' x '\n"
                                           "Mixed=\"x'\n"
                                           ";CopyPath=C:\\NO\\\n"
                                           "CopyPath=C:\\TEMP\\\n"
                                           "copypath=C:\\SECOND\\\n"
                                           "[Other]\n"
                                           "List=wrong.lst\n");
    EXPECT_EQ(profile.read("KAVRO", "CD"), "e:\\");
    EXPECT_EQ(profile.read("Kavro", "player"), "C:\\My Player\\p.exe");
    // Blanks inside a pair of quotes survive; only the quotes go.
    EXPECT_EQ(profile.read("KAVRO", "Quoted"), " x ");
    // The quotes don't match, so they are part of the value.
    EXPECT_EQ(profile.read("KAVRO", "Mixed"), "\"x'");
    EXPECT_EQ(profile.read("KAVRO", "CopyPath"), "C:\\TEMP\\"); // the first one wins
    // A key is looked for in its own section only, and an absent one reads as empty text.
    EXPECT_EQ(profile.read("KAVRO", "List"), "");
    EXPECT_EQ(profile.read("Other", "List"), "wrong.lst");
    EXPECT_EQ(profile.read("None", "List"), "");
}

TEST(ProfileTest, WritingKeepsEveryOtherLine) {
    Profile profile = Profile::Parse("; keep me\n[KAVRO]\nCD=E:\\\nPlayer = old\n\n[Other]\nX=1");
    // The existing line is replaced where it stands: it takes the key's new spelling, loses the
    // blanks around the equals sign and keeps its LF.
    profile.write("kavro", "player", "new");
    // A new key goes below the section's last filled line, ahead of the blank line that separates
    // the sections, and ends in CR LF.
    profile.write("KAVRO", "CD2", "F:\\");
    // The last line, X=1, has no line end; it must get one first, or Y=2 would be glued to it.
    profile.write("Other", "Y", "2");
    profile.write("Third", "Z", "3");
    EXPECT_EQ(profile.text(),
              "; keep me\n[KAVRO]\nCD=E:\\\nplayer=new\nCD2=F:\\\r\n\n[Other]\nX=1\r\n"
              "Y=2\r\n[Third]\r\nZ=3\r\n");
    profile.remove("KAVRO", "cd2");
    profile.remove("KAVRO", "absent");
    EXPECT_EQ(profile.read("KAVRO", "CD2"), "");
    EXPECT_EQ(profile.read("KAVRO", "CD"), "E:\\");
}

// Reading drops blanks at a value's ends and one pair of surrounding quotes, so a value that
// has them is written in quotes of its own.
TEST(ProfileTest, EveryValueWrittenReadsBackAsItWas) {
    // Extra quotes are written just where reading would strip something. A quoted path followed by
    // --flag doesn't end in a quote, so it stays as it is, and a lone quote is no pair.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/bin/mpv", "Player=/usr/bin/mpv"},
        {"\"/opt/My Player/player\"", "Player=\"\"/opt/My Player/player\"\""},
        {"\"/opt/My Player/player\" --flag", "Player=\"/opt/My Player/player\" --flag"},
        {"'two words'", "Player=\"'two words'\""},
        {" padded ", "Player=\" padded \""},
        {"\"", "Player=\""},
        {"", "Player="},
    };
    for (const auto& [value, line] : cases) {
        Profile profile;
        profile.write("KAVRO", "Player", value);
        EXPECT_EQ(profile.text(), "[KAVRO]\r\n" + line + "\r\n") << value;
        // The round trip is the rule that matters; the text compared above pins down how it is
        // reached.
        EXPECT_EQ(Profile::Parse(profile.text()).read("KAVRO", "Player"), value);
    }
}

// A key written twice by hand is deleted with every line of it, so no later one comes back.
TEST(ProfileTest, RemovingAKeyRemovesEachOfItsLines) {
    // The second line differs in case and blanks but is the same key. The CD2 under [Other]
    // belongs to another section and has to stay.
    Profile profile = Profile::Parse("[KAVRO]\nCD2=a\nX=1\n cd2 = b\n[Other]\nCD2=c\n");
    profile.remove("KAVRO", "CD2");
    EXPECT_EQ(profile.text(), "[KAVRO]\nX=1\n[Other]\nCD2=c\n");
}

TEST(ProfileTest, SavesAndLoadsBackAndMissingFilesReadEmpty) {
    TempFolder folder;
    // A file that can't be read gives an empty profile rather than an error, so a caller can't
    // tell it from an empty file.
    EXPECT_EQ(Profile::Load(folder.file("absent.ini")).text(), "");
    EXPECT_EQ(Profile::Load(folder.path().string()).text(), ""); // a folder is unreadable
    Profile profile;
    profile.write("KAVRO", "CD", "E:\\");
    std::string error;
    ASSERT_TRUE(profile.save(folder.file("KAVRO.INI"), error)) << error;
    EXPECT_EQ(TempFolder::read(folder.file("KAVRO.INI")), "[KAVRO]\r\nCD=E:\\\r\n");
    EXPECT_EQ(Profile::Load(folder.file("KAVRO.INI")).read("KAVRO", "CD"), "E:\\");
}

// The count and the found flag are separate results: with an empty CD and a filled CD2 the count
// is 2, yet nothing counts as found.
struct ConfigurationCase {
    // The name becomes part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    std::string name, ini;
    bool found;
    int count;
    std::vector<std::string> paths; // entries 1..count
    std::string copyPath, player, list;
};

class ConfigurationTest : public ::testing::TestWithParam<ConfigurationCase> {};

TEST_P(ConfigurationTest, ReadsTheSettings) {
    const ConfigurationCase& c = GetParam();
    Settings settings;
    // Starts filled to show that a missing List key clears the name instead of leaving the old
    // one.
    std::string list = "before";
    EXPECT_EQ(ReadConfiguration(Profile::Parse(c.ini), settings, list), c.found);
    EXPECT_EQ(settings.SourcePathCount, c.count);
    for (std::size_t i = 0; i < c.paths.size(); ++i)
        EXPECT_EQ(settings.SourcePaths[i + 1], c.paths[i]) << i + 1;
    EXPECT_EQ(settings.CopyPath, c.copyPath);
    EXPECT_EQ(settings.Player, c.player);
    EXPECT_EQ(list, c.list);
}

// Gives 21 paths, CD and CD2 to CD21, one more than the settings hold; the last must be left out
// and the count stay at 20.
std::string AllTwenty() {
    std::string ini = "[KAVRO]\nCD=A:\\\n";
    for (int n = 2; n <= 21; ++n)
        ini += "CD" + std::to_string(n) + "=P" + std::to_string(n) + "\n";
    return ini;
}

// A missing separator is added in the path's own style: d:\mp3 gets a backslash, /media/Cdrom a
// slash, while the bare drive e: is left alone. The list ends at the first missing number, so CD4
// is not read when CD3 is absent. With no CD key at all the count is still 1, with an empty first
// entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationTest,
    ::testing::Values(
        ConfigurationCase{"OneCd", "[KAVRO]\nCD=E:\\\n", true, 1, {"E:\\"}, "", "", ""},
        ConfigurationCase{"DriveAndFolder",
                          "[KAVRO]\nCD=e:\nCD2=d:\\mp3\nCopyPath=c:\\temp\n"
                          "Player=C:\\Player\\p.exe -x\nList=music.lst\n",
                          true,
                          2,
                          {"e:", "d:\\mp3\\"},
                          "c:\\temp\\",
                          "C:\\Player\\p.exe -x",
                          "music.lst"},
        ConfigurationCase{"GapStopsTheList",
                          "[KAVRO]\nCD=E:\\\nCD2=F:\\\nCD4=H:\\\n",
                          true,
                          2,
                          {"E:\\", "F:\\", ""},
                          "",
                          "",
                          ""},
        ConfigurationCase{
            "EmptyFirst", "[KAVRO]\nCD=\nCD2=F:\\\n", false, 2, {"", "F:\\"}, "", "", ""},
        ConfigurationCase{"Missing", "", false, 1, {""}, "", "", ""},
        ConfigurationCase{
            "NativeFolders", "[KAVRO]\nCD=/media/Cdrom\n", true, 1, {"/media/Cdrom/"}, "", "", ""},
        ConfigurationCase{"AllTwenty", AllTwenty(), true, 20, {"A:\\", "P2\\"}, "", "", ""},
        // A shortened path would name another folder.
        ConfigurationCase{"LongValuesKeptWhole",
                          "[KAVRO]\nCD=" + std::string(90, 'x') + "\nList=" + std::string(90, 'y'),
                          true,
                          1,
                          {std::string(90, 'x') + "\\"},
                          "",
                          "",
                          std::string(90, 'y')}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace kavro
