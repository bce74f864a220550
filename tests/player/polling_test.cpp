/*
 * Checks how the player turns timer ticks and the decoder's end of play into position and end
 * events. PollingTest writes both kinds into one list, so their order can be checked as well as
 * their number. Ticks come from the Qt timer while WaitFor runs the event loop, or from a direct
 * TimerTick call when a test needs a poll at a chosen moment. The timer takes its interval when
 * the library is loaded, so a test that needs another one sets it before StartPlaying.
 */
#include "player_fixture.h"

#include <QTimer>

#include <algorithm>

namespace kavro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The player polls every 5 ms and logs its events in order.
class PollingTest : public PlayerTest {
protected:
    PollingTest() {
        player.SetUseTimer(true);
        player.SetTimerFreq(5);
        fake->SetLength(60000);
        player.OnPosUpdate = [this](std::int32_t pos, std::int32_t len) {
            events.push_back("pos " + std::to_string(pos) + "/" + std::to_string(len));
        };
        player.OnPlayEnd = [this](TMPEGPlayer& sender) {
            events.push_back(&sender == &player ? "end" : "end from another sender");
        };
    }

    // The timer is a child object of the player and does not exist before LoadDLL; until then this
    // is null.
    QTimer* Timer() const { return player.findChild<QTimer*>(); }
    long Count(const std::string& event) const {
        return std::count(events.begin(), events.end(), event);
    }
    long Ends() const { return Count("end"); }

    std::vector<std::string> events;
};

TEST_F(PollingTest, LoadCreatesTheTimerDisabled) {
    EXPECT_EQ(Timer(), nullptr);
    Load();
    ASSERT_NE(Timer(), nullptr);
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(Timer()->interval(), 5);
}

TEST_F(PollingTest, PlayReportsThePositionAtOnceThenOnEveryTick) {
    fake->SetPosition(1234);
    StartPlaying();
    EXPECT_THAT(events, ElementsAre("pos 1234/60000"));
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_TRUE(WaitFor([&] { return events.size() >= 3; }));
    // Compares one text's count with the whole list, so it holds however many ticks came in and
    // fails on any other event.
    EXPECT_EQ(Count("pos 1234/60000"), static_cast<long>(events.size()));
}

TEST_F(PollingTest, RestartReportsAtOnce) {
    StartPlaying();
    player.Stop();
    events.clear();
    player.Restart();
    EXPECT_THAT(events, ElementsAre("pos 0/60000"));
}

TEST_F(PollingTest, PositionBeyondTheLengthReadsAsZero) {
    StartPlaying();
    struct Case {
        std::int32_t position;
        const char* reported;
    };
    // Only a position above the length is replaced by 0: 60000 equals the length and passes, 60001
    // does not, and the negative -3 is passed on as it is.
    for (const Case c :
         {Case{60000, "pos 60000/60000"}, Case{60001, "pos 0/60000"}, Case{-3, "pos -3/60000"}}) {
        fake->SetPosition(c.position);
        events.clear();
        player.TimerTick(nullptr);
        EXPECT_THAT(events, ElementsAre(c.reported)) << c.position;
    }
}

TEST_F(PollingTest, EndOfPlayIsReportedOnceAfterTheLastPosition) {
    StartPlaying();
    fake->SetPosition(59990);
    ASSERT_TRUE(fake->EndPlay());
    ASSERT_TRUE(WaitFor([&] { return Ends() > 0; }));
    EXPECT_EQ(events.back(), "end");
    EXPECT_EQ(events[events.size() - 2], "pos 59990/60000");
    EXPECT_FALSE(Timer()->isActive());

    // Nothing plays now: further ticks neither poll nor report.
    fake->ClearCalls();
    player.TimerTick(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(Ends(), 1);
    EXPECT_THAT(fake->AllCalls(), IsEmpty());
    // The player has left its playing state by itself, so a Stop now is a call in the wrong mode.
    EXPECT_STREQ(ErrorOf([&] { player.Stop(); }).what(), "Incorrect mode");

    // The next play of the stream is a restart.
    EXPECT_THAT(CallsOf([&] { player.Play(); }), ElementsAre("Restart", "GetCurrentPos"));
    EXPECT_EQ(Ends(), 1);
}

TEST_F(PollingTest, TheEndIsActedOnWithoutWaitingForTheNextPoll) {
    // Ten minutes is far beyond the five seconds WaitFor allows, so an end seen here cannot come
    // from a regular poll.
    player.SetTimerFreq(600000);
    fake->SetPosition(2500);
    StartPlaying();
    ASSERT_THAT(events, ElementsAre("pos 2500/60000"));
    fake->SetPosition(60000);
    ASSERT_TRUE(fake->EndPlay());
    ASSERT_TRUE(WaitFor([&] { return Ends() > 0; }));
    // No poll came between: the end reports the last position, then itself.
    EXPECT_THAT(events, ElementsAre("pos 2500/60000", "pos 60000/60000", "end"));
    EXPECT_FALSE(Timer()->isActive());
}

TEST_F(PollingTest, WithoutEndHandlerTheEndStaysUntilTheNextPlay) {
    player.OnPlayEnd = nullptr;
    StartPlaying();
    fake->EndPlay();
    // This tick notices the end and switches the timer off, though there is no handler to tell.
    player.TimerTick(nullptr);
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_STREQ(ErrorOf([&] { player.SetPaused(true); }).what(), "Incorrect mode");

    // A first play after reopening starts afresh.
    player.OnPlayEnd = [this](TMPEGPlayer&) { events.push_back("end"); };
    player.Close();
    player.Open();
    player.Play();
    // The end of the earlier play must not reach the handler that was set after it.
    EXPECT_EQ(Ends(), 0);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_THAT(CallsOf([&] { player.SetPaused(true); }), ElementsAre("Pause(0)"));
}

TEST_F(PollingTest, WithoutEndHandlerRestartClearsTheEnd) {
    player.OnPlayEnd = nullptr;
    StartPlaying();
    fake->EndPlay();
    player.TimerTick(nullptr);
    player.OnPlayEnd = [this](TMPEGPlayer&) { events.push_back("end"); };
    player.Restart();
    EXPECT_EQ(Ends(), 0);
    EXPECT_TRUE(Timer()->isActive());
}

TEST_F(PollingTest, TimerFreqZeroReportsNothing) {
    player.SetTimerFreq(0);
    // A frequency of 0 also turns UseTimer off, so not even the report at the start of play is
    // made.
    EXPECT_FALSE(player.UseTimer());
    StartPlaying();
    fake->EndPlay();
    QCoreApplication::processEvents();
    EXPECT_THAT(events, IsEmpty());
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(Timer()->interval(), 0);
}

TEST_F(PollingTest, UseTimerOffKeepsTheTimerAtZero) {
    player.SetUseTimer(false);
    StartPlaying();
    EXPECT_THAT(events, IsEmpty());
    // The timer is still created, but with interval 0, and that interval is fixed at loading.
    EXPECT_EQ(Timer()->interval(), 0);
    // Switching it on later does not revive a timer made without an interval.
    player.SetUseTimer(true);
    player.Stop();
    player.Play();
    EXPECT_THAT(events, IsEmpty());
    EXPECT_FALSE(Timer()->isActive());
}

TEST_F(PollingTest, TimerFreqAfterLoadKeepsTheInterval) {
    Load();
    player.SetTimerFreq(40);
    // The 5 comes from the fixture's constructor; the 40 arrived after the timer was made.
    EXPECT_EQ(Timer()->interval(), 5);
}

TEST_F(PollingTest, TimerSwitchesItselfOffAfterStop) {
    StartPlaying();
    player.Stop();
    // Stop leaves the timer running. The next tick finds nothing playing and switches it off
    // without asking the decoder for a position.
    EXPECT_TRUE(Timer()->isActive());
    fake->ClearCalls();
    EXPECT_TRUE(WaitFor([&] { return !Timer()->isActive(); }));
    EXPECT_THAT(fake->AllCalls(), IsEmpty());
}

TEST_F(PollingTest, EndHandlerCanPlayTheNextTrack) {
    player.OnPlayEnd = [this](TMPEGPlayer& sender) {
        events.push_back("end");
        sender.SetStreamName("next.mp3");
        sender.Play();
    };
    StartPlaying();
    fake->EndPlay();
    // No events have run since the start, so the log now begins with the handling of the end.
    fake->ClearCalls();
    ASSERT_TRUE(WaitFor([&] { return Ends() > 0; }));
    // Later ticks of the new play may have polled again already.
    auto calls = fake->Calls();
    ASSERT_GE(calls.size(), 8u);
    calls.resize(8);
    // The first GetCurrentPos reads the old track's last position. The calls from Close to Play
    // come from inside the end handler, and the last GetCurrentPos is the new play's immediate
    // report.
    EXPECT_THAT(calls,
                ElementsAre("GetCurrentPos", "Close", "Open(next.mp3,0)", "GetLength",
                            "SetPriority(0)", "SetOutputDevice(0,)", "Play(0,0)", "GetCurrentPos"));
    EXPECT_EQ(events.back(), "pos 0/60000");
    EXPECT_EQ(player.PlayedXTimes(), 2);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_TRUE(WaitFor([&] { return Count("pos 0/60000") >= 3; }));
    // The new play goes on polling and does not take over the end of the one before.
    EXPECT_EQ(Ends(), 1);
}

TEST_F(PollingTest, FailedPollIsRaised) {
    StartPlaying();
    fake->SetError("GetCurrentPos", 3);
    events.clear();
    // Calling the tick directly lets the exception reach the test; from the timer it would have to
    // pass through Qt's event loop.
    const TMPEGError error = ErrorOf([&] { player.TimerTick(nullptr); });
    EXPECT_STREQ(error.what(), "Input stream error");
    EXPECT_EQ(error.ErrorCode, 3);
    EXPECT_THAT(events, IsEmpty());
}

} // namespace
} // namespace kavro::test
