#include "import/catalogue_cd_id.h"
#include "state_fixture.h"

namespace kavro {
namespace {

class CatalogueHasCDIDTest : public StateTest {};

TEST_F(CatalogueHasCDIDTest, ComparesStoredIdsTrimmedWithoutLeadingZerosAndCase) {
    addTrack("007", "A.MP3", "A", "T");
    addTrack(" rock 1 ", "B.MP3", "B", "T");
    addTrack("000", "C.MP3", "C", "T");
    struct Case {
        std::string typed;
        bool found;
    };
    const Case cases[] = {
        {"7", true},        {"007", false}, {"ROCK 1", true}, {"rock 1", true},
        {" ROCK 1", false}, {"", true},     {"0", false},     {"8", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatalogueHasCDID(state, c.typed), c.found) << '"' << c.typed << '"';
}

TEST_F(CatalogueHasCDIDTest, AnEmptyCatalogueHasNoId) {
    EXPECT_FALSE(CatalogueHasCDID(state, ""));
}

} // namespace
} // namespace kavro
