#include "import/catalogue_cd_id.h"
#include "state_fixture.h"

namespace kavro {
namespace {

class CatalogueHasCDIDTest : public StateTest {};

// The typed ID is compared as the new tracks will store it, so an ID that will join a CD of
// the catalogue is always asked about.
TEST_F(CatalogueHasCDIDTest, ComparesIdsAsStoredWithoutLeadingZerosAndCase) {
    addTrack("007", "A.MP3", "A", "T");
    addTrack(" rock 1 ", "B.MP3", "B", "T");
    addTrack("000", "C.MP3", "C", "T");
    addTrack("CD01", "D.MP3", "D", "T");
    addTrack("A,B", "E.MP3", "E", "T");
    addTrack(std::string(20, 'L'), "F.MP3", "F", "T");
    struct Case {
        std::string typed;
        bool found;
    };
    const Case cases[] = {
        {"7", true},
        {"007", true},
        {" 007 ", true},
        {"ROCK 1", true},
        {"rock 1", true},
        {" ROCK 1", true},
        {" CD01", true},
        {"cd01\t", true},
        {"0", true},
        {"8", false},
        {"CD1", false},
        {"A;B", true},
        {std::string(25, 'L'), true},
        {"ROCK", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatalogueHasCDID(state, c.typed), c.found) << '"' << c.typed << '"';
}

TEST_F(CatalogueHasCDIDTest, AnEmptyCatalogueHasNoId) {
    EXPECT_FALSE(CatalogueHasCDID(state, ""));
}

TEST(StoredCDID, TrimmedWithoutSemicolonsAndCut) {
    EXPECT_EQ(StoredCDID(" CD01 "), "CD01");
    EXPECT_EQ(StoredCDID("7;A"), "7,A");
    EXPECT_EQ(StoredCDID(" " + std::string(30, 'x')), std::string(20, 'x'));
}

// Cut at 20 bytes, then back to the start of the character the cut fell into, so a stored ID
// is never left ending in part of a character.
TEST(StoredCDID, CutAtACharacterBoundary) {
    const std::string nineteen(19, 'x');
    struct Case {
        std::string typed;
        std::string stored;
    };
    const Case cases[] = {
        {nineteen + "\xC3\xA9", nineteen},     // é: two bytes
        {nineteen + "\xE2\x82\xAC", nineteen}, // €: three bytes
        {std::string(18, 'x') + "\xE2\x82\xAC", std::string(18, 'x')},
        {std::string(17, 'x') + "\xF0\x9F\x8E\xB5", std::string(17, 'x')}, // four bytes
        {std::string(16, 'x') + "\xF0\x9F\x8E\xB5", std::string(16, 'x') + "\xF0\x9F\x8E\xB5"},
        {std::string(18, 'x') + "\xC3\xA9!", std::string(18, 'x') + "\xC3\xA9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoredCDID(c.typed), c.stored) << c.typed;
}

} // namespace
} // namespace kavro
