/*
 * Walks the player through its operations and checks the exact library calls, their order and the
 * state afterwards. The first tests use a player with no library; the rest run against the fake,
 * which records its calls. State is observed from outside: the play count, Paused, and whether
 * Stop or SetPaused is refused with "Incorrect mode". Opening, playing, pausing, stopping and
 * closing build on one another, so many tests first bring the player to a known state, then
 * capture the calls of a single step.
 */
#include "platform/files.h"
#include "player_fixture.h"

namespace kavro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PlayerCreation, StartsEmpty) {
    QObject owner;
    // Owned by the QObject parent, which deletes it when the test ends.
    auto* player = new TMPEGPlayer(&owner);
    EXPECT_EQ(player->parent(), &owner);
    EXPECT_EQ(player->PlayedXTimes(), 0);
    EXPECT_FALSE(player->Paused());
    EXPECT_EQ(player->StreamLength(), 0);
    EXPECT_EQ(player->TimerFreq(), 0);
    EXPECT_FALSE(player->UseTimer());
    EXPECT_FALSE(player->AutoPlay());
    EXPECT_EQ(player->PlayerPriority(), TPlayPriority::Normal);
    EXPECT_EQ(player->OutputDevice(), TOutputDevice::wavemapper);
    EXPECT_EQ(player->StreamName(), "");
    EXPECT_EQ(player->PathToDLL(), "");
    // No timer exists as a child right after construction.
    EXPECT_EQ(player->findChild<QTimer*>(), nullptr);
}

// Every operation but Stop tests for the library first; Stop tests the mode first.
struct WithoutLibraryCase {
    const char* name;
    std::function<void(TMPEGPlayer&)> action;
    const char* message;
    std::uint8_t code;
};

void PrintTo(const WithoutLibraryCase& c, std::ostream* os) {
    *os << c.name;
}

class WithoutLibraryTest : public ::testing::TestWithParam<WithoutLibraryCase> {};

TEST_P(WithoutLibraryTest, Fails) {
    TMPEGPlayer player;
    // With a name set, a missing name cannot be what makes Open fail; the OpenWithoutName case
    // clears it again on purpose.
    player.SetStreamName("song.mp3");
    const TMPEGError error = ErrorOf([&] { GetParam().action(player); });
    EXPECT_STREQ(error.what(), GetParam().message);
    EXPECT_EQ(error.ErrorCode, GetParam().code);
}

constexpr const char* NotLoaded = "MPEG library not loaded";

INSTANTIATE_TEST_SUITE_P(
    Operations, WithoutLibraryTest,
    ::testing::Values(
        WithoutLibraryCase{"UnloadDLL", [](TMPEGPlayer& p) { p.UnloadDLL(); }, NotLoaded, 0},
        WithoutLibraryCase{"Open", [](TMPEGPlayer& p) { p.Open(); }, NotLoaded, 0},
        WithoutLibraryCase{"OpenWithoutName",
                           [](TMPEGPlayer& p) {
                               // Both conditions for failure hold here. The expected message shows
                               // that the library check comes before the name check.
                               p.SetStreamName("");
                               p.Open();
                           },
                           NotLoaded, 0},
        WithoutLibraryCase{"Close", [](TMPEGPlayer& p) { p.Close(); }, NotLoaded, 0},
        WithoutLibraryCase{"Play", [](TMPEGPlayer& p) { p.Play(); }, NotLoaded, 0},
        WithoutLibraryCase{"Pause", [](TMPEGPlayer& p) { p.SetPaused(true); }, NotLoaded, 0},
        WithoutLibraryCase{"Resume", [](TMPEGPlayer& p) { p.SetPaused(false); }, NotLoaded, 0},
        WithoutLibraryCase{"Restart", [](TMPEGPlayer& p) { p.Restart(); }, NotLoaded, 0},
        WithoutLibraryCase{"Seek", [](TMPEGPlayer& p) { p.Seek(100); }, NotLoaded, 0},
        WithoutLibraryCase{"CurrentPos", [](TMPEGPlayer& p) { p.CurrentPos(); }, NotLoaded, 0},
        WithoutLibraryCase{"Stop", [](TMPEGPlayer& p) { p.Stop(); }, "Incorrect mode", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerWithoutLibrary, PropertyWritesOnlyStore) {
    TMPEGPlayer player;
    // With a library loaded this setter also sends SetPriority. Without one it must store the
    // value and not throw.
    player.SetPlayerPriority(TPlayPriority::Highest);
    player.SetStreamName("a.mp3");
    EXPECT_EQ(player.PlayerPriority(), TPlayPriority::Highest);
    EXPECT_EQ(player.StreamName(), "a.mp3");
}

using OperationsTest = PlayerTest;

TEST_F(OperationsTest, OpenOpensTheFileAndTakesItsLength) {
    fake->SetLength(183000);
    Load();
    // The stream name reaches the library unchanged, backslashes included; only the library
    // folder's path gets translated.
    player.SetStreamName("C:\\music\\song.mp3");
    EXPECT_THAT(CallsOf([&] { player.Open(); }),
                ElementsAre("Open(C:\\music\\song.mp3,0)", "GetLength"));
    // Opening alone makes the count 1, so a count of 1 means opened but not yet played.
    EXPECT_EQ(player.PlayedXTimes(), 1);
    EXPECT_EQ(player.StreamLength(), 183000);
}

TEST_F(OperationsTest, OpenWithoutStreamNameCallsNothing) {
    Load();
    fake->ClearCalls();
    const TMPEGError error = ErrorOf([&] { player.Open(); });
    EXPECT_STREQ(error.what(), "Can't play non-specified stream");
    // The player raises this itself, without asking the library, and the code lies outside the 0
    // to 5 used for the library's error rows.
    EXPECT_EQ(error.ErrorCode, 254);
    EXPECT_THAT(fake->AllCalls(), IsEmpty());
}

TEST_F(OperationsTest, OpenClosesTheOpenedStreamFirst) {
    LoadAndOpen();
    EXPECT_THAT(CallsOf([&] { player.Open(); }),
                ElementsAre("Close", "Open(song.mp3,0)", "GetLength"));
}

TEST_F(OperationsTest, FirstPlaySendsPriorityDeviceAndRange) {
    // These properties are set before the library is loaded, so they are merely kept until Play.
    // Play then sends priority, device and range in that order, with AboveNormal going out as 1
    // and pcmfile as 2.
    player.SetPlayerPriority(TPlayPriority::AboveNormal);
    player.SetOutputDevice(TOutputDevice::pcmfile);
    player.SetOutFilename("/tmp/out.pcm");
    player.SetStartPos(1500);
    player.SetEndPos(9000);
    LoadAndOpen();
    EXPECT_THAT(
        CallsOf([&] { player.Play(); }),
        ElementsAre("SetPriority(1)", "SetOutputDevice(2,/tmp/out.pcm)", "Play(1500,9000)"));
    EXPECT_EQ(player.PlayedXTimes(), 2);
}

TEST_F(OperationsTest, PlayOpensAClosedStream) {
    Load();
    player.SetStreamName("song.mp3");
    // One Play does the work of Open first, then the normal first-play sequence with default
    // priority, device and range.
    EXPECT_THAT(CallsOf([&] { player.Play(); }),
                ElementsAre("Open(song.mp3,0)", "GetLength", "SetPriority(0)",
                            "SetOutputDevice(0,)", "Play(0,0)"));
}

TEST_F(OperationsTest, PlayWhilePlayingDoesNothing) {
    StartPlaying();
    // A second Play is quietly ignored: no exception, no call, and the count stays at 2.
    EXPECT_THAT(CallsOf([&] { player.Play(); }), IsEmpty());
    EXPECT_EQ(player.PlayedXTimes(), 2);
}

TEST_F(OperationsTest, PlayWhilePausedResumes) {
    StartPlaying();
    player.SetPaused(true);
    // Pause(1) is the resume call. Resuming is not a new play, so the count does not move.
    EXPECT_THAT(CallsOf([&] { player.Play(); }), ElementsAre("Pause(1)"));
    EXPECT_FALSE(player.Paused());
    EXPECT_EQ(player.PlayedXTimes(), 2);
}

TEST_F(OperationsTest, PlayAfterStopRestarts) {
    StartPlaying();
    player.Stop();
    EXPECT_THAT(CallsOf([&] { player.Play(); }), ElementsAre("Restart"));
    // Opening, first play and restart make 3. The successful Stop below confirms that Restart set
    // the playing state again.
    EXPECT_EQ(player.PlayedXTimes(), 3);
    EXPECT_THAT(CallsOf([&] { player.Stop(); }), ElementsAre("Stop"));
}

TEST_F(OperationsTest, AutoPlayStartsAtOpen) {
    player.SetAutoPlay(true);
    Load();
    player.SetStreamName("song.mp3");
    // Open runs to its end, length included, before the automatic play begins.
    EXPECT_THAT(CallsOf([&] { player.Open(); }),
                ElementsAre("Open(song.mp3,0)", "GetLength", "SetPriority(0)",
                            "SetOutputDevice(0,)", "Play(0,0)"));
    EXPECT_EQ(player.PlayedXTimes(), 2);
}

TEST_F(OperationsTest, AutoPlayedOpenInsidePlayIsFollowedByRestart) {
    player.SetAutoPlay(true);
    Load();
    player.SetStreamName("song.mp3");
    // Open starts the first play by itself, and the outer Play then carries on with a stream that
    // has already been played, so it sends Restart. The count goes 1 for opening, 2 for the
    // automatic play and 3 for the restart.
    EXPECT_THAT(CallsOf([&] { player.Play(); }),
                ElementsAre("Open(song.mp3,0)", "GetLength", "SetPriority(0)",
                            "SetOutputDevice(0,)", "Play(0,0)", "Restart"));
    EXPECT_EQ(player.PlayedXTimes(), 3);
}

TEST_F(OperationsTest, EveryLibraryCallIsFollowedByItsErrorCheck) {
    fake->SetPosition(700);
    LoadAndOpen();
    player.Play();
    player.SetPaused(true);
    player.SetPaused(false);
    player.Seek(2000);
    EXPECT_EQ(player.CurrentPos(), 700);
    player.Stop();
    player.Restart();
    // While a library is loaded, a new priority is sent at once, here as -15, rather than kept for
    // the next Play.
    player.SetPlayerPriority(TPlayPriority::Idle);
    player.Close();
    player.UnloadDLL();
    // AllCalls is needed because Calls would hide LastError. Each entry from Open to Close is
    // followed by its own query; init and deinit in this run are not.
    EXPECT_THAT(fake->AllCalls(),
                ElementsAre("init", "Open(song.mp3,0)", "LastError", "GetLength", "LastError",
                            "SetPriority(0)", "LastError", "SetOutputDevice(0,)", "LastError",
                            "Play(0,0)", "LastError", "Pause(0)", "LastError", "Pause(1)",
                            "LastError", "Seek(2000)", "LastError", "GetCurrentPos", "LastError",
                            "Stop", "LastError", "Restart", "LastError", "SetPriority(-15)",
                            "LastError", "Close", "LastError", "deinit"));
}

TEST_F(OperationsTest, PausingWhileNothingPlaysIsIncorrectMode) {
    LoadAndOpen();
    fake->ClearCalls();
    const TMPEGError error = ErrorOf([&] { player.SetPaused(true); });
    EXPECT_STREQ(error.what(), "Incorrect mode");
    EXPECT_EQ(error.ErrorCode, 2);
    // The refused pause must leave the flag untouched, and the mode is tested before the library
    // is called.
    EXPECT_FALSE(player.Paused());
    EXPECT_THAT(fake->AllCalls(), IsEmpty());
}

TEST_F(OperationsTest, ResumingWhileNothingPlaysCallsNothing) {
    LoadAndOpen();
    // Unlike pausing, resuming with nothing playing is accepted silently.
    EXPECT_THAT(CallsOf([&] { player.SetPaused(false); }), IsEmpty());
}

TEST_F(OperationsTest, PauseAndResume) {
    StartPlaying();
    // The argument runs opposite to the property: SetPaused(true) sends 0 and SetPaused(false)
    // sends 1.
    EXPECT_THAT(CallsOf([&] { player.SetPaused(true); }), ElementsAre("Pause(0)"));
    EXPECT_TRUE(player.Paused());
    EXPECT_THAT(CallsOf([&] { player.SetPaused(false); }), ElementsAre("Pause(1)"));
    EXPECT_FALSE(player.Paused());
}

TEST_F(OperationsTest, StopClearsPlayingAndPaused) {
    StartPlaying();
    player.SetPaused(true);
    EXPECT_THAT(CallsOf([&] { player.Stop(); }), ElementsAre("Stop"));
    EXPECT_FALSE(player.Paused());
    // Stop is not repeatable: the first one cleared the playing state that the second requires.
    EXPECT_STREQ(ErrorOf([&] { player.Stop(); }).what(), "Incorrect mode");
    EXPECT_STREQ(ErrorOf([&] { player.SetPaused(true); }).what(), "Incorrect mode");
    // Stopping keeps the count at 2, which sets it apart from closing, where it returns to 0.
    EXPECT_EQ(player.PlayedXTimes(), 2);
}

// Until a tick notices, an ended play still counts as playing, but may not be paused or stopped.
TEST_F(OperationsTest, EndedPlayCannotBePausedOrStopped) {
    StartPlaying();
    // Asserted because the refusals below mean nothing unless a play was really running and has
    // now ended.
    ASSERT_TRUE(fake->EndPlay());
    fake->ClearCalls();
    EXPECT_STREQ(ErrorOf([&] { player.SetPaused(true); }).what(), "Incorrect mode");
    EXPECT_STREQ(ErrorOf([&] { player.Stop(); }).what(), "Incorrect mode");
    EXPECT_THAT(fake->AllCalls(), IsEmpty());
    // Restart clears the ended mark, which is why the Stop that was refused a moment ago now goes
    // through.
    EXPECT_THAT(CallsOf([&] { player.Restart(); }), ElementsAre("Restart"));
    EXPECT_THAT(CallsOf([&] { player.Stop(); }), ElementsAre("Stop"));
}

TEST_F(OperationsTest, RestartNeedsAnOpenedStream) {
    Load();
    fake->ClearCalls();
    const TMPEGError error = ErrorOf([&] { player.Restart(); });
    EXPECT_STREQ(error.what(), "Incorrect mode");
    EXPECT_EQ(error.ErrorCode, 2);
    // The library is loaded but no stream is open, so the refusal comes from the player's own
    // check.
    EXPECT_THAT(fake->AllCalls(), IsEmpty());
}

TEST_F(OperationsTest, RestartOfAnOpenedStreamPlays) {
    LoadAndOpen();
    // No earlier Play is needed, and Restart sends neither priority nor device.
    EXPECT_THAT(CallsOf([&] { player.Restart(); }), ElementsAre("Restart"));
    EXPECT_EQ(player.PlayedXTimes(), 2);
    EXPECT_THAT(CallsOf([&] { player.Stop(); }), ElementsAre("Stop"));
}

TEST_F(OperationsTest, SeekTestsNoState) {
    Load();
    // The position is passed on as given, even negative and with no stream open; any complaint is
    // left to the library.
    EXPECT_THAT(CallsOf([&] { player.Seek(-5); }), ElementsAre("Seek(-5)"));
}

TEST_F(OperationsTest, CloseClearsTheFlags) {
    StartPlaying();
    player.SetPaused(true);
    EXPECT_THAT(CallsOf([&] { player.Close(); }), ElementsAre("Close"));
    EXPECT_EQ(player.PlayedXTimes(), 0);
    EXPECT_FALSE(player.Paused());
    EXPECT_STREQ(ErrorOf([&] { player.Stop(); }).what(), "Incorrect mode");
    // The stream name survives Close, so Play can open the same file again. It also goes through
    // the full first-play sequence instead of Restart.
    EXPECT_THAT(CallsOf([&] { player.Play(); }),
                ElementsAre("Open(song.mp3,0)", "GetLength", "SetPriority(0)",
                            "SetOutputDevice(0,)", "Play(0,0)"));
}

TEST_F(OperationsTest, PlayedXTimesCountsOpenPlaysAndRestarts) {
    Load();
    player.SetStreamName("song.mp3");
    EXPECT_EQ(player.PlayedXTimes(), 0);
    player.Open();
    EXPECT_EQ(player.PlayedXTimes(), 1);
    player.Play();
    EXPECT_EQ(player.PlayedXTimes(), 2);
    player.Restart();
    EXPECT_EQ(player.PlayedXTimes(), 3);
    player.Close();
    // Close resets the count, so it describes the currently opened stream and not the player's
    // whole life.
    EXPECT_EQ(player.PlayedXTimes(), 0);
}

TEST_F(OperationsTest, WritingStreamNameClosesAnOpenedStreamEvenWhenUnchanged) {
    LoadAndOpen("song.mp3");
    // The name is not compared with the old one; writing it is enough to close the stream.
    EXPECT_THAT(CallsOf([&] { player.SetStreamName("song.mp3"); }), ElementsAre("Close"));
    EXPECT_EQ(player.PlayedXTimes(), 0);
    // The stream is already closed by the first write, so this one has nothing left to close.
    EXPECT_THAT(CallsOf([&] { player.SetStreamName("other.mp3"); }), IsEmpty());
}

// The stream's name is a file's full path, as long as the system allows.
TEST_F(OperationsTest, TextsKeepTheirFirst255CharactersAndTheStreamAWholePath) {
    // 300 characters exceed the 255 limit of the two shorter texts but must still fit in
    // MaxPathLength, or the stream name would be cut too.
    const std::string longName(300, 'x');
    player.SetPathToDLL(longName);
    player.SetOutFilename(longName);
    player.SetStreamName(longName);
    EXPECT_EQ(player.PathToDLL(), longName.substr(0, 255));
    EXPECT_EQ(player.OutFilename(), longName.substr(0, 255));
    EXPECT_EQ(player.StreamName(), longName);
    // One character over the limit, so exactly the last one is lost. The different letter shows
    // that the new name was really stored.
    player.SetStreamName(std::string(MaxPathLength() + 1, 'y'));
    EXPECT_EQ(player.StreamName(), std::string(MaxPathLength(), 'y'));
}

struct PriorityCase {
    TPlayPriority priority;
    std::int32_t number;
};

void PrintTo(const PriorityCase& c, std::ostream* os) {
    *os << "priority " << c.number;
}

class PriorityTest : public PlayerTest, public ::testing::WithParamInterface<PriorityCase> {};

// Besides the value sent to the library, both conversions are checked, so each priority must
// survive the trip to its number and back.
TEST_P(PriorityTest, ReadsBackAndSendsItsNumber) {
    Load();
    fake->ClearCalls();
    player.SetPlayerPriority(GetParam().priority);
    EXPECT_EQ(player.PlayerPriority(), GetParam().priority);
    // Sent immediately, with no stream open.
    EXPECT_THAT(fake->Calls(),
                ElementsAre("SetPriority(" + std::to_string(GetParam().number) + ")"));
    EXPECT_EQ(PriorityNumber(GetParam().priority), GetParam().number);
    EXPECT_EQ(PriorityOfNumber(GetParam().number), GetParam().priority);
}

INSTANTIATE_TEST_SUITE_P(EachPriority, PriorityTest,
                         ::testing::Values(PriorityCase{TPlayPriority::Idle, -15},
                                           PriorityCase{TPlayPriority::Lowest, -2},
                                           PriorityCase{TPlayPriority::BelowNormal, -1},
                                           PriorityCase{TPlayPriority::Normal, 0},
                                           PriorityCase{TPlayPriority::AboveNormal, 1},
                                           PriorityCase{TPlayPriority::Highest, 2},
                                           PriorityCase{TPlayPriority::TimeCritical, 15}));

TEST(PriorityNumbers, OthersReadAsNormal) {
    // Picks numbers next to the known ones: -16 and 16 lie just outside the range, while -3, 3 and
    // 14 fall in the gaps between 2 and 15 on either side of zero.
    for (const std::int32_t number : {-16, -3, 3, 14, 16, 1000})
        EXPECT_EQ(PriorityOfNumber(number), TPlayPriority::Normal) << number;
}

TEST(PlayerProperties, OutputDeviceAndTimerFreq) {
    TMPEGPlayer player;
    player.SetOutputDevice(TOutputDevice::pcmfile);
    EXPECT_EQ(player.OutputDevice(), TOutputDevice::pcmfile);
    player.SetOutputDevice(TOutputDevice::wavemapper);
    EXPECT_EQ(player.OutputDevice(), TOutputDevice::wavemapper);

    player.SetUseTimer(true);
    player.SetTimerFreq(250);
    EXPECT_TRUE(player.UseTimer());
    // A frequency of 0 switches UseTimer off although it was set to true before, so the two
    // properties cannot be changed independently.
    player.SetTimerFreq(0);
    EXPECT_FALSE(player.UseTimer());
    EXPECT_EQ(player.TimerFreq(), 0);
}

} // namespace
} // namespace kavro::test
