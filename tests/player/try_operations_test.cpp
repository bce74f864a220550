/*
 * Checks that the player's Try operations return as a value the error the decoder library reports.
 * A parameterised test brings the player to a starting state, makes the fake decoder fail at one
 * entry, runs the operation and compares the text and code of the answer. Two further tests cover
 * a player without the library and a full run of successes.
 */
#include "player_fixture.h"

namespace kavro::test {
namespace {

// A Try operation, the state it starts from, and the library entry whose error it must answer.
struct TryCase {
    const char* name;
    std::function<void(PlayerTest&)> prepare;
    std::function<std::optional<TMPEGError>(TMPEGPlayer&)> attempt;
    const char* entry;
};

void PrintTo(const TryCase& c, std::ostream* os) {
    *os << c.name << " (" << c.entry << ")";
}

class TryOperationTest : public PlayerTest,
                         public ::testing::WithParamInterface<std::tuple<TryCase, std::int32_t>> {
public:
    static void Unloaded(PlayerTest&) {}
    // Load and LoadAndOpen are protected, so they can't be called through a plain PlayerTest
    // reference here. The cast holds because the test passes itself, an object derived from this
    // class.
    static void Loaded(PlayerTest& t) { static_cast<TryOperationTest&>(t).Load(); }
    static void Opened(PlayerTest& t) { static_cast<TryOperationTest&>(t).LoadAndOpen(); }
};

// The answer is the error the throwing operation raises, and none where it raises none.
TEST_P(TryOperationTest, AnswersTheErrorOfTheCode) {
    const auto& [c, code] = GetParam();
    c.prepare(*this);
    // The failure is set up only after prepare, so that loading and opening succeed first. For
    // init the result changes along with the code: 1 when the code is 0, otherwise 0.
    if (std::string(c.entry) == "init")
        fake->SetInitResult(code == 0 ? 1 : 0);
    fake->SetError(c.entry, code);
    const std::optional<TMPEGError> error = c.attempt(player);
    if (code == 0) {
        EXPECT_FALSE(error) << error->what();
        return;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->what(), ErrorMessages[code]);
    EXPECT_EQ(error->ErrorCode, code);
}

std::optional<TMPEGError> TryOpenSong(TMPEGPlayer& p) {
    p.SetStreamName("song.mp3");
    return p.TryOpen();
}

std::optional<TMPEGError> TryPosition(TMPEGPlayer& p) {
    std::int32_t position = -1;
    return p.TryCurrentPos(position);
}

// Seven cases times codes 0 to 5 make 42 tests. The failing entry can differ from the operation:
// opening also answers a failing GetLength, and renaming or unloading with a stream open answers a
// failing Close.
INSTANTIATE_TEST_SUITE_P(
    EachOperationAndCode, TryOperationTest,
    ::testing::Combine(
        ::testing::Values(
            TryCase{"LoadDLL", TryOperationTest::Unloaded,
                    [](TMPEGPlayer& p) { return p.TryLoadDLL(); }, "init"},
            TryCase{"Open", TryOperationTest::Loaded, TryOpenSong, "Open"},
            TryCase{"OpenLength", TryOperationTest::Loaded, TryOpenSong, "GetLength"},
            TryCase{"Close", TryOperationTest::Opened, [](TMPEGPlayer& p) { return p.TryClose(); },
                    "Close"},
            TryCase{"StreamName", TryOperationTest::Opened,
                    [](TMPEGPlayer& p) { return p.TrySetStreamName("next.mp3"); }, "Close"},
            TryCase{"CurrentPos", TryOperationTest::Loaded, TryPosition, "GetCurrentPos"},
            TryCase{"UnloadDLL", TryOperationTest::Opened,
                    [](TMPEGPlayer& p) { return p.TryUnloadDLL(); }, "Close"}),
        ::testing::Range(0, 6)),
    [](const auto& info) {
        // Gives names such as OpenLength_3. The case name keeps them unique, since several cases
        // share the entry Close.
        return std::string(std::get<0>(info.param).name) + "_" +
               std::to_string(std::get<1>(info.param));
    });

using TryTest = PlayerTest;

TEST_F(TryTest, WithoutTheLibraryEachAnswersNotLoaded) {
    std::int32_t position = -1;
    // All four calls run before the first check. Their error carries code 0, so failure is told by
    // the presence of a value, not by a nonzero code.
    for (const std::optional<TMPEGError>& error :
         {player.TryOpen(), player.TryClose(), player.TryCurrentPos(position),
          player.TryUnloadDLL()}) {
        ASSERT_TRUE(error);
        EXPECT_STREQ(error->what(), "MPEG library not loaded");
        EXPECT_EQ(error->ErrorCode, 0);
    }
    EXPECT_EQ(position, -1);
}

TEST_F(TryTest, SuccessesDoWhatTheOperationsDo) {
    fake->SetLength(5000);
    fake->SetPosition(1234);
    ASSERT_FALSE(player.TryLoadDLL());
    ASSERT_FALSE(player.TrySetStreamName("song.mp3"));
    EXPECT_EQ(player.StreamName(), "song.mp3");
    ASSERT_FALSE(player.TryOpen());
    EXPECT_TRUE(player.Opened());
    EXPECT_EQ(player.StreamLength(), 5000);
    std::int32_t position = -1;
    ASSERT_FALSE(player.TryCurrentPos(position));
    EXPECT_EQ(position, 1234);
    ASSERT_FALSE(player.TryClose());
    EXPECT_FALSE(player.Opened());
    ASSERT_FALSE(player.TryUnloadDLL());
    EXPECT_FALSE(player.Loaded());
}

} // namespace
} // namespace kavro::test
