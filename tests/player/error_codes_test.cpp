/*
 * Checks how an error reported by the decoder library surfaces as a TMPEGError, and what state the
 * player is left in. The first half crosses a table of operations with error codes: a case
 * prepares the player, plants a code on one library entry, runs the operation, then compares the
 * exception and the recorded calls. The second half plants single failures by hand and probes the
 * player's flags indirectly, through the play count and through which later calls are made or
 * refused.
 */
#include "player_fixture.h"

namespace kavro::test {
namespace {

using ::testing::ElementsAre;

// An operation, the state it starts from, and the library entry whose error it must report.
struct ErrorCase {
    const char* name;
    std::function<void(PlayerTest&, TMPEGPlayer&)> prepare;
    std::function<void(TMPEGPlayer&)> action;
    // Also serves as a prefix: recorded calls may carry arguments, so this holds the bare entry
    // name without parentheses.
    const char* entry;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name << " (" << c.entry << ")";
}

class ErrorCodeTest : public PlayerTest,
                      public ::testing::WithParamInterface<std::tuple<ErrorCase, std::int32_t>> {
public:
    // The cast holds because the test body passes *this, which is an ErrorCodeTest. Passing
    // another kind of PlayerTest would be undefined behaviour.
    static void Loaded(PlayerTest& t, TMPEGPlayer&) { static_cast<ErrorCodeTest&>(t).Load(); }
    static void Opened(PlayerTest& t, TMPEGPlayer&) {
        static_cast<ErrorCodeTest&>(t).LoadAndOpen();
    }
    static void Playing(PlayerTest& t, TMPEGPlayer&) {
        static_cast<ErrorCodeTest&>(t).StartPlaying();
    }
    static void Paused(PlayerTest& t, TMPEGPlayer& p) {
        Playing(t, p);
        p.SetPaused(true);
    }
    static void Stopped(PlayerTest& t, TMPEGPlayer& p) {
        Playing(t, p);
        p.Stop();
    }
};

TEST_P(ErrorCodeTest, RaisesTheRowOfTheCode) {
    const auto& [c, code] = GetParam();
    // Preparation has to precede SetError. PlayResumes, for instance, pauses the player here and
    // then expects the same Pause entry to fail, so an error planted earlier would already throw
    // during setup.
    c.prepare(*this, player);
    fake->SetError(c.entry, code);
    fake->ClearCalls();
    if (code == 0) {
        EXPECT_NO_THROW(c.action(player));
    } else {
        const TMPEGError error = ErrorOf([&] { c.action(player); });
        EXPECT_EQ(error.what(), ErrorMessages[code]);
        EXPECT_EQ(error.ErrorCode, code);
        const auto calls = fake->AllCalls();
        // Stops before the indexing below: with fewer than two calls, size() - 2 would wrap around
        // to a huge index.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls.back(), "LastError");
        // The failing entry must be the last one before the error query, so nothing more is
        // attempted after a failure. Cutting to the entry's length lets "Open(song.mp3,0)" match
        // "Open".
        EXPECT_EQ(calls[calls.size() - 2].substr(0, std::string(c.entry).size()), c.entry);
    }
}

// Range excludes its end, so the codes are 0 to 5, and the sixteen operations give 96 cases. A
// wider range needs matching rows in ErrorMessages, which the test indexes by code.
INSTANTIATE_TEST_SUITE_P(
    EachEntryAndCode, ErrorCodeTest,
    ::testing::Combine(
        ::testing::Values(
            ErrorCase{"Open", ErrorCodeTest::Loaded,
                      [](TMPEGPlayer& p) {
                          p.SetStreamName("song.mp3");
                          p.Open();
                      },
                      "Open"},
            ErrorCase{"OpenLength", ErrorCodeTest::Loaded,
                      [](TMPEGPlayer& p) {
                          p.SetStreamName("song.mp3");
                          p.Open();
                      },
                      "GetLength"},
            ErrorCase{"Close", ErrorCodeTest::Opened, [](TMPEGPlayer& p) { p.Close(); }, "Close"},
            ErrorCase{"PlayPriority", ErrorCodeTest::Opened, [](TMPEGPlayer& p) { p.Play(); },
                      "SetPriority"},
            ErrorCase{"PlayDevice", ErrorCodeTest::Opened, [](TMPEGPlayer& p) { p.Play(); },
                      "SetOutputDevice"},
            ErrorCase{"Play", ErrorCodeTest::Opened, [](TMPEGPlayer& p) { p.Play(); }, "Play"},
            ErrorCase{"PlayRestarts", ErrorCodeTest::Stopped, [](TMPEGPlayer& p) { p.Play(); },
                      "Restart"},
            ErrorCase{"PlayResumes", ErrorCodeTest::Paused, [](TMPEGPlayer& p) { p.Play(); },
                      "Pause"},
            ErrorCase{"Pause", ErrorCodeTest::Playing, [](TMPEGPlayer& p) { p.SetPaused(true); },
                      "Pause"},
            ErrorCase{"Stop", ErrorCodeTest::Playing, [](TMPEGPlayer& p) { p.Stop(); }, "Stop"},
            ErrorCase{"Restart", ErrorCodeTest::Opened, [](TMPEGPlayer& p) { p.Restart(); },
                      "Restart"},
            ErrorCase{"Seek", ErrorCodeTest::Loaded, [](TMPEGPlayer& p) { p.Seek(10); }, "Seek"},
            ErrorCase{"CurrentPos", ErrorCodeTest::Loaded, [](TMPEGPlayer& p) { p.CurrentPos(); },
                      "GetCurrentPos"},
            ErrorCase{"PlayerPriority", ErrorCodeTest::Loaded,
                      [](TMPEGPlayer& p) { p.SetPlayerPriority(TPlayPriority::Lowest); },
                      "SetPriority"},
            ErrorCase{"StreamName", ErrorCodeTest::Opened,
                      [](TMPEGPlayer& p) { p.SetStreamName("next.mp3"); }, "Close"},
            ErrorCase{"UnloadDLL", ErrorCodeTest::Opened, [](TMPEGPlayer& p) { p.UnloadDLL(); },
                      "Close"}),
        ::testing::Range(0, 6)),
    [](const auto& info) {
        // Builds names such as PlayResumes_3. GoogleTest needs them unique and made of letters,
        // digits and underscores, so a negative code would not fit here.
        return std::string(std::get<0>(info.param).name) + "_" +
               std::to_string(std::get<1>(info.param));
    });

using FailureStateTest = PlayerTest;

TEST_F(FailureStateTest, FailedFirstPlayStaysUnplayed) {
    LoadAndOpen();
    fake->SetError("Play", 5);
    EXPECT_THROW(player.Play(), TMPEGError);
    EXPECT_EQ(player.PlayedXTimes(), 1);
    // Stop refuses with "Incorrect mode" when nothing plays, which shows that the failed Play did
    // not set the playing state.
    EXPECT_STREQ(ErrorOf([&] { player.Stop(); }).what(), "Incorrect mode");

    fake->SetError("Play", 0);
    // The retry sends the whole first-play sequence. Had the failed attempt counted as a play,
    // Restart would be expected instead.
    EXPECT_THAT(CallsOf([&] { player.Play(); }),
                ElementsAre("SetPriority(0)", "SetOutputDevice(0,)", "Play(0,0)"));
}

TEST_F(FailureStateTest, PlayResultWithoutErrorCodeReadsAsRowZero) {
    LoadAndOpen();
    // Play's own return value signals the failure while the error code stays 0, so an exception
    // with ErrorCode 0 still means failure.
    fake->SetPlayResult(1);
    const TMPEGError error = ErrorOf([&] { player.Play(); });
    EXPECT_STREQ(error.what(), "MPEG library not loaded");
    EXPECT_EQ(error.ErrorCode, 0);
    EXPECT_EQ(player.PlayedXTimes(), 1);
}

TEST_F(FailureStateTest, FailedLengthLeavesTheStreamOpened) {
    fake->SetLength(4000);
    LoadAndOpen();
    fake->SetError("GetLength", 3);
    // This second Open closes and reopens the stream before GetLength fails. The count is
    // therefore 1 again, and the length is still the 4000 read by the first Open.
    EXPECT_THROW(player.Open(), TMPEGError);
    EXPECT_EQ(player.PlayedXTimes(), 1);
    EXPECT_EQ(player.StreamLength(), 4000);
    EXPECT_THAT(CallsOf([&] { player.SetStreamName("other.mp3"); }), ElementsAre("Close"));
}

TEST_F(FailureStateTest, FailedOpenLeavesNothingOpened) {
    LoadAndOpen();
    fake->SetError("Open", 3);
    // The old stream is closed before the Open entry fails, so the count drops to 0 and the later
    // name change has nothing to close.
    EXPECT_THROW(player.Open(), TMPEGError);
    EXPECT_EQ(player.PlayedXTimes(), 0);
    EXPECT_THAT(CallsOf([&] { player.SetStreamName("other.mp3"); }), ::testing::IsEmpty());
    EXPECT_STREQ(ErrorOf([&] { player.Restart(); }).what(), "Incorrect mode");
}

TEST_F(FailureStateTest, FailedCloseHasClearedItsFlags) {
    StartPlaying();
    fake->SetError("Close", 1);
    EXPECT_THROW(player.Close(), TMPEGError);
    EXPECT_EQ(player.PlayedXTimes(), 0);
    EXPECT_STREQ(ErrorOf([&] { player.Stop(); }).what(), "Incorrect mode");
}

TEST_F(FailureStateTest, FailedRestartHasClearedPlayEnded) {
    StartPlaying();
    fake->EndPlay();
    fake->SetError("Restart", 5);
    EXPECT_THROW(player.Restart(), TMPEGError);
    // Opening and the first play make 2; the failed restart adds nothing. Stop is refused after an
    // ended play, so its success below shows that the ended mark is gone.
    EXPECT_EQ(player.PlayedXTimes(), 2);
    EXPECT_THAT(CallsOf([&] { player.Stop(); }), ElementsAre("Stop"));
}

TEST_F(FailureStateTest, FailedPauseKeepsThePausedFlag) {
    StartPlaying();
    fake->SetError("Pause", 1);
    EXPECT_THROW(player.SetPaused(true), TMPEGError);
    EXPECT_FALSE(player.Paused());
}

TEST_F(FailureStateTest, CodesWithoutARowReadAsInternalError) {
    Load();
    // 9 lies beyond the codes in the table above. The text falls back to a general one, while
    // ErrorCode keeps the raw number.
    fake->SetError("Seek", 9);
    const TMPEGError error = ErrorOf([&] { player.Seek(0); });
    EXPECT_STREQ(error.what(), "Internal decoder error");
    EXPECT_EQ(error.ErrorCode, 9);
}

TEST_F(FailureStateTest, NegativeCodesAreNoFailure) {
    Load();
    fake->SetError("Seek", -1);
    EXPECT_NO_THROW(player.Seek(0));
}

} // namespace
} // namespace kavro::test
