/*
 * Covers finding, loading and unloading the decoder library. The path tests check the joined name
 * first, then which file really ends up in the process, using private copies in temporary folders
 * and asking whether each is loaded. The remaining tests follow init and deinit through the
 * recorded calls. Loaded libraries are state shared by the whole process, so tests that load a
 * copy also release it, or later checks would see it.
 */
#include "player_fixture.h"

#include <dlfcn.h>

#include <algorithm>

namespace kavro::test {
namespace {

using ::testing::ElementsAre;

// On a system with dlopen a backslash is an ordinary file name character, so a path changed this
// way leads to the copy only if the player translates it.
std::string Backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

struct LibraryPathCase {
    std::string pathToDLL;
    std::string expected;
};

void PrintTo(const LibraryPathCase& c, std::ostream* os) {
    *os << '"' << c.pathToDLL << '"';
}

class DecoderLibraryPathTest : public ::testing::TestWithParam<LibraryPathCase> {};

TEST_P(DecoderLibraryPathTest, JoinsFolderAndLibraryName) {
    EXPECT_EQ(DecoderLibraryPath(GetParam().pathToDLL), GetParam().expected);
}

// An empty path gives the bare name, and a path ending in a colon or slash gets no separator.
// Otherwise one is added, and where both kinds occur, as in /opt\audio, it is a backslash.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecoderLibraryPathTest,
    ::testing::Values(LibraryPathCase{"", "mpegdll.dll"}, LibraryPathCase{"C:", "C:mpegdll.dll"},
                      LibraryPathCase{"C:\\audio", "C:\\audio\\mpegdll.dll"},
                      LibraryPathCase{"C:\\audio\\", "C:\\audio\\mpegdll.dll"},
                      LibraryPathCase{"/opt/audio", "/opt/audio/mpegdll.dll"},
                      LibraryPathCase{"/opt/audio/", "/opt/audio/mpegdll.dll"},
                      LibraryPathCase{"/opt\\audio", "/opt\\audio\\mpegdll.dll"}));

// Which file LoadDLL picks: each case names PathToDLL relative to a folder holding a private copy
// of the fake, and whether that copy (rather than the one beside the program) gets loaded.
struct PathRuleCase {
    const char* name;
    std::function<std::string(const std::string& folder)> pathToDLL;
    bool loadsCopy;
};

void PrintTo(const PathRuleCase& c, std::ostream* os) {
    *os << c.name;
}

class PathRuleTest : public ::testing::TestWithParam<PathRuleCase> {};

TEST_P(PathRuleTest, LoadsTheExpectedFile) {
    QTemporaryDir folder;
    const std::string copy = CopyDecoder(FakeDecoderFolder(), folder.path().toStdString());
    const std::string beside = ProgramFolderOfTests() + "/" + LibraryFile;
    // Both files must start out unloaded; a leftover from an earlier test would make the checks
    // after LoadDLL meaningless.
    ASSERT_FALSE(LibraryLoaded(copy));
    ASSERT_FALSE(LibraryLoaded(beside));

    TMPEGPlayer player;
    player.SetPathToDLL(GetParam().pathToDLL(folder.path().toStdString()));
    player.LoadDLL();
    EXPECT_EQ(LibraryLoaded(copy), GetParam().loadsCopy);
    EXPECT_EQ(LibraryLoaded(beside), !GetParam().loadsCopy);

    player.UnloadDLL();
    // UnloadDLL has to drop the last reference, whichever file was picked.
    EXPECT_FALSE(LibraryLoaded(copy));
    EXPECT_FALSE(LibraryLoaded(beside));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathRuleTest,
    ::testing::Values(
        PathRuleCase{"Folder", [](const std::string& f) { return f; }, true},
        PathRuleCase{"FolderWithSlash", [](const std::string& f) { return f + "/"; }, true},
        PathRuleCase{"Backslashes", [](const std::string& f) { return Backslashed(f); }, true},
        PathRuleCase{"BackslashesWithBackslash",
                     [](const std::string& f) { return Backslashed(f) + "\\"; }, true},
        PathRuleCase{"UpperCaseFolder",
                     [](const std::string& f) {
                         const auto slash = f.rfind('/');
                         std::string upper = f;
                         // Changes just the last path component, so /tmp/abc becomes /tmp/ABC
                         // while the folder on disk keeps its own spelling. The copy is still
                         // expected, so the lookup must ignore case. The path needs a slash, or
                         // rfind's npos would move the iterator outside the string.
                         std::transform(upper.begin() + slash, upper.end(), upper.begin() + slash,
                                        ::toupper);
                         return upper;
                     },
                     true},
        PathRuleCase{"EmptyMeansBareName", [](const std::string&) { return ""; }, false},
        PathRuleCase{"MissingFolderFallsBackToBareName",
                     [](const std::string& f) { return f + "/absent"; }, false},
        PathRuleCase{"FolderWithoutLibraryFallsBackToBareName",
                     [](const std::string& f) { return f + "/.."; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DriveStylePathToDLL, JoinsTheNameDirectlyToTheDrive) {
    QTemporaryDir folder;
    // The copy is itself named "C:" plus the library name, in one piece, because that is what
    // joining a bare drive yields.
    const std::string copy =
        CopyDecoder(FakeDecoderFolder(), folder.path().toStdString(), "C:" + LibraryFile);
    // The joined name has no folder part here and is looked up relative to the working folder,
    // which therefore has to be the one with the copy.
    ScopedWorkingFolder inside(folder.path().toStdString());

    TMPEGPlayer player;
    player.SetPathToDLL("C:");
    player.LoadDLL();
    EXPECT_TRUE(LibraryLoaded(copy));
    player.UnloadDLL();
}

TEST(DriveStylePathToDLL, FallsBackToBareNameWhenNothingIsThere) {
    QTemporaryDir folder;
    // The folder is empty, so the drive-style name finds nothing and the library beside the
    // program is taken.
    ScopedWorkingFolder inside(folder.path().toStdString());

    TMPEGPlayer player;
    player.SetPathToDLL("C:");
    player.LoadDLL();
    EXPECT_TRUE(LibraryLoaded(ProgramFolderOfTests() + "/" + LibraryFile));
    player.UnloadDLL();
}

class MissingEntryTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MissingEntryTest, LibraryIsReleasedAndReportedNotLoaded) {
    const std::string variant = FakeWithoutFolder(GetParam()) + "/" + LibraryFile;
    {
        // The variant itself: it lacks exactly this one entry.
        void* handle = dlopen(variant.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr);
        // Proves that the variant lacks the named entry and no other from the list, so the failure
        // below can be put down to that entry.
        for (const auto& entry : DecoderEntryNames)
            EXPECT_EQ(dlsym(handle, entry.c_str()) == nullptr, entry == GetParam()) << entry;
        // Without this close the variant would stay loaded, and the later check that the player
        // released it would fail.
        dlclose(handle);
    }

    TMPEGPlayer player;
    player.SetPathToDLL(FakeWithoutFolder(GetParam()));
    const TMPEGError error = ErrorOf([&] { player.LoadDLL(); });
    EXPECT_STREQ(error.what(), "MPEG library not loaded");
    EXPECT_EQ(error.ErrorCode, 0);
    EXPECT_FALSE(LibraryLoaded(variant));
    // An incomplete library ends the load with an error; unlike a missing file, it does not lead
    // to the one beside the program.
    EXPECT_FALSE(LibraryLoaded(ProgramFolderOfTests() + "/" + LibraryFile));
    EXPECT_STREQ(ErrorOf([&] { player.Open(); }).what(), "MPEG library not loaded");
}

// The entry names double as test names, so they must be valid identifiers.
INSTANTIATE_TEST_SUITE_P(EachEntry, MissingEntryTest, ::testing::ValuesIn(DecoderEntryNames),
                         [](const auto& info) { return info.param; });

using LoadTest = PlayerTest;

TEST_F(LoadTest, CallsOnlyInit) {
    fake->SetLength(5000);
    Load();
    EXPECT_THAT(fake->AllCalls(), ElementsAre("init"));
    // The fake would report 5000, but the length is not read until a stream is opened.
    EXPECT_EQ(player.StreamLength(), 0);
}

TEST_F(LoadTest, InitCountsOnlyItsLowByte) {
    // 0x100 has a low byte of 0 and counts as failure; 0x101 below has a low byte of 1 and
    // succeeds, although error 1 is still planted on init. The second Load also shows that a
    // failed one can be repeated.
    fake->SetInitResult(0x100);
    fake->SetError("init", 1);
    EXPECT_THROW(Load(), TMPEGError);
    fake->ClearCalls();
    fake->SetInitResult(0x101);
    Load();
    EXPECT_THAT(fake->AllCalls(), ElementsAre("init"));
}

class InitFailureTest : public PlayerTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(InitFailureTest, RaisesTheLastErrorAndLeavesNothingLoaded) {
    // The result 0 is what makes init fail; the planted code merely selects the message. With code
    // 0 an exception is therefore still raised.
    fake->SetInitResult(0);
    fake->SetError("init", GetParam());
    const TMPEGError error = ErrorOf([&] { Load(); });
    EXPECT_EQ(error.what(), ErrorMessages[GetParam()]);
    EXPECT_EQ(error.ErrorCode, GetParam());
    // A failed init is not followed by deinit.
    EXPECT_THAT(fake->AllCalls(), ElementsAre("init", "LastError"));

    fake->ClearCalls();
    EXPECT_STREQ(ErrorOf([&] { player.Open(); }).what(), "MPEG library not loaded");
    // Open is turned away before it reaches the library, so the failed load left no entry in use.
    EXPECT_TRUE(fake->AllCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(EachCode, InitFailureTest, ::testing::Range(0, 6));

TEST_F(LoadTest, UnloadClosesAnOpenedStreamThenDeinits) {
    LoadAndOpen();
    fake->ClearCalls();
    player.UnloadDLL();
    // Close has its error checked as usual, whereas nothing is asked after deinit.
    EXPECT_THAT(fake->AllCalls(), ElementsAre("Close", "LastError", "deinit"));
    EXPECT_EQ(player.PlayedXTimes(), 0);
    EXPECT_STREQ(ErrorOf([&] { player.Play(); }).what(), "MPEG library not loaded");
}

TEST_F(LoadTest, UnloadWithNothingOpenedOnlyDeinits) {
    Load();
    EXPECT_THAT(CallsOf([&] { player.UnloadDLL(); }), ElementsAre("deinit"));
}

TEST_F(LoadTest, UnloadWithoutLibraryIsNotLoaded) {
    const TMPEGError error = ErrorOf([&] { player.UnloadDLL(); });
    EXPECT_STREQ(error.what(), "MPEG library not loaded");
    EXPECT_EQ(error.ErrorCode, 0);
}

TEST_F(LoadTest, LoadAgainAfterUnload) {
    Load();
    player.UnloadDLL();
    fake->ClearCalls();
    LoadAndOpen();
    // Calls leaves out the LastError queries that AllCalls would list between these entries.
    EXPECT_THAT(fake->Calls(), ElementsAre("init", "Open(song.mp3,0)", "GetLength"));
}

TEST(PlayerLifetime, DestructionLeavesTheLibraryLoaded) {
    QTemporaryDir folder;
    const std::string copy = CopyDecoder(FakeDecoderFolder(), folder.path().toStdString());
    {
        TMPEGPlayer player;
        player.SetPathToDLL(folder.path().toStdString());
        player.LoadDLL();
    }
    // The player was destroyed without UnloadDLL, so its reference to the library is still held.
    EXPECT_TRUE(LibraryLoaded(copy));
    // Drop the player's reference and the one just taken.
    void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // dlopen returns the same handle for a library that is already loaded, so closing it twice
    // drops both references.
    dlclose(handle);
    dlclose(handle);
    EXPECT_FALSE(LibraryLoaded(copy));
}

} // namespace
} // namespace kavro::test
