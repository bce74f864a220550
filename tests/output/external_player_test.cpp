/*
 * Checks how a player's command line is split into words, how the player is started, and how the
 * selection is written to playlist.m3u and handed to it. In place of a player the tests start a
 * recorder program, which leaves its arguments in a file of the temporary folder, and Recorded
 * waits for that file and takes it apart. Tests of PlayInExternalPlayer fill the settings, add
 * tracks and then select rows by index before the call, while others call RunExternalPlayer
 * directly. The last test gives a written list to mpg123 and compares the sound.
 */
#include "catalog/settings/configuration_file.h"
#include "catalog/settings/setup.h"
#include "output/external_player.h"
#include "output/play_list.h"
#include "run_program.h"
#include "state_fixture.h"
#include "temp_folder.h"
#include "test_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace kavro {
namespace {

using Words = std::vector<std::string>;

std::string session() {
    return std::to_string(getsid(0));
}

// Quotes group characters but do not end a word: a"b c"d is the one word ab cd, and "" alone is an
// empty word. Inside one kind of quote the other kind is an ordinary character, and an unclosed
// quote runs to the end of the line.
TEST(SplitCommandLine, UsualQuotingWithoutEscapes) {
    const std::vector<std::pair<std::string, Words>> cases = {
        {"", {}},
        {"  \t ", {}},
        {"mpg123", {"mpg123"}},
        {"  mpg123   -q\t-@ ", {"mpg123", "-q", "-@"}},
        {"\"C:\\Program Files\\Winamp\\winamp.exe\" /add",
         {"C:\\Program Files\\Winamp\\winamp.exe", "/add"}},
        {"vlc 'two words' \"\" x", {"vlc", "two words", "", "x"}},
        {"a\"b c\"d 'it\"s'", {"ab cd", "it\"s"}},
        {"player \"unclosed quote", {"player", "unclosed quote"}},
        {"p a\\ b", {"p", "a\\", "b"}}, // a backslash escapes nothing
        {"p ;rm -rf x|y $(z)", {"p", ";rm", "-rf", "x|y", "$(z)"}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(SplitCommandLine(line), words) << line;
}

// The stand-in player's record, waited for: it runs detached, nobody tells us when it is done.
std::optional<Words> Recorded(const std::string& record) {
    // At most 1000 waits of 10 ms, so a player that never starts costs about ten seconds and then
    // gives nullopt, which compares unequal to any expected words.
    for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!std::filesystem::exists(record))
        return std::nullopt;
    const std::string text = TempFolder::read(record);
    Words words;
    const std::size_t header = text.find('\n');
    words.push_back(text.substr(0, header));
    // After the header line each argument ends with a NUL, so blanks and empty arguments survive.
    // For "detached\n--one\0two words\0" the header ends at 8, the words start at 9 and 15, and
    // start reaches the size, 25, which ends the loop.
    for (std::size_t start = header + 1; start < text.size();) {
        const std::size_t end = text.find('\0', start);
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

class ExternalPlayerTest : public StateTest {
protected:
    // Both paths are quoted so that a blank in them does not split them. The arguments are
    // appended as they stand and need a leading blank, or they would join the session id into one
    // word.
    std::string player(const std::string& arguments = "") const {
        return "\"" + std::string(KAVRO_RECORDER) + "\" \"" + record + "\" " + session() +
               arguments;
    }
    TempFolder folder;
    // Initialised from folder, so it must stay declared after it.
    const std::string record = folder.file("record");
};

TEST_F(ExternalPlayerTest, StartsTheSplitCommandDetachedWithTheListAsLastArgument) {
    // No shell sees the command: the semicolon and $HOME must arrive as plain characters. The
    // record's path and the session id are the recorder's own arguments and do not show up in the
    // record.
    ASSERT_TRUE(RunExternalPlayer(player(" --one 'two words' ;$HOME"), "x\\list.m3u"));
    // The play list's path is a native one: its backslash is part of its name.
    EXPECT_EQ(Recorded(record), (Words{"detached", "--one", "two words", ";$HOME", "x\\list.m3u"}));
}

TEST_F(ExternalPlayerTest, NothingToStartIsAFailure) {
    EXPECT_FALSE(RunExternalPlayer("", "list.m3u"));
    EXPECT_FALSE(RunExternalPlayer(folder.file("missing-player"), "list.m3u"));
    EXPECT_FALSE(RunExternalPlayer("kavro-no-such-player-anywhere", "list.m3u"));
    const std::string notRunnable = folder.write("player.txt", "not a program");
    // With the execute permission set, only the contents can make the start fail. The text has no
    // #! line, and a start that fell back to the shell, as execvp does, would wrongly count as a
    // success.
    std::filesystem::permissions(notRunnable, std::filesystem::perms::owner_all);
    EXPECT_FALSE(RunExternalPlayer(notRunnable, "list.m3u"));
}

// The setup quotes a chosen program with a blank in its path; the quotes survive KAVRO.INI, so
// after the next start Alt+E starts that program, not one named by its first word.
TEST_F(ExternalPlayerTest, APlayerInAFolderWithABlankStartsAfterTheNextStart) {
    // The script passes its own arguments on through "$@", so the record shows what the player was
    // given. The exec keeps the recorder in the script's process and session.
    const std::string program =
        folder.write("My Player/player", "#!/bin/sh\nexec \"" + std::string(KAVRO_RECORDER) +
                                             "\" \"" + record + "\" " + session() + " \"$@\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(folder.path() / "program");
    state.configuration = {folder.file("program") + "/", folder.file("user") + "/"};
    dialogs.names = {program};
    dialogs.setup = [](SetupEditor& setup) {
        setup.choosePlayer();
        return true;
    };
    RunSetup(state, dialogs);

    // Fresh settings forget the player chosen above, so the one started below can only come from
    // the configuration that was read back.
    state.settings = Settings{};
    std::string list;
    ReadConfiguration(state.configuration, state.settings, list);
    state.settings.PlayPath = folder.path().string() + "/";
    addTrack("A", "a.mp3", "A", "T");
    selectRows({0});
    PlayInExternalPlayer(state);
    EXPECT_EQ(Recorded(record), (Words{"detached", folder.file("playlist.m3u")}));
}

TEST_F(ExternalPlayerTest, FoundOnThePath) {
    const std::string bin = folder.path().string() + "/bin";
    std::filesystem::create_directories(bin);
    std::filesystem::copy_file(KAVRO_RECORDER, bin + "/kavro-recorder");
    // Copied into a string at once, because the setenv below may invalidate the pointer getenv
    // returned.
    const std::string oldPath = std::getenv("PATH");
    // The folder that does not exist comes first, so the search has to go on past it.
    setenv("PATH", ("/nonexistent:" + bin + ":" + oldPath).c_str(), 1);
    const bool started =
        RunExternalPlayer("kavro-recorder " + record + " " + session(), "list.m3u");
    // Put back before the assertion, which leaves the test on failure and would otherwise pass the
    // changed PATH on to later tests.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    EXPECT_EQ(Recorded(record), (Words{"detached", "list.m3u"}));
}

TEST_F(ExternalPlayerTest, OneCdPlaysWithoutAQuestion) {
    state.settings.PlayPath = folder.path().string() + "/";
    state.settings.SourcePaths[1] = "E:\\";
    state.settings.Player = player();
    for (const char* name : {"ROCK\\One.mp3", "ROCK\\Two.mp3", "POP\\Three.mp3"})
        addTrack("A", name, "A", "T");
    selectRows({0, 1, 2});
    PlayInExternalPlayer(state);
    const std::string list = folder.file("playlist.m3u");
    EXPECT_EQ(Recorded(record), (Words{"detached", list}));
    // Nothing exists under E:, so the names keep the catalogue's spelling and only the backslashes
    // turn into slashes.
    EXPECT_EQ(TempFolder::read(list), "E:/ROCK/One.mp3\r\nE:/ROCK/Two.mp3\r\nE:/POP/Three.mp3\r\n");
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(ExternalPlayerTest, MoreThanOneCdAsksFirst) {
    state.settings.PlayPath = folder.path().string() + "/";
    state.settings.Player = player();
    addTrack("", "a.mp3", "A", "T");
    addTrack("A", "b.mp3", "A", "T");
    // This third track matters: empty ids before the first non-empty one do not count as another
    // CD, but an empty one after A does.
    addTrack("", "c.mp3", "A", "T");
    selectRows({0, 1, 2});
    // One answer for each of the two calls below.
    dialogs.answers = {ResultNo, ResultYes};
    PlayInExternalPlayer(state);
    ASSERT_EQ(dialogs.texts(), Words{"More then one CD used ! Play from CD ?"});
    EXPECT_EQ(dialogs.asked[0].kind, int(MessageKind::Confirm));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())); // No: nothing written or started

    PlayInExternalPlayer(state);
    EXPECT_EQ(Recorded(record), (Words{"detached", folder.file("playlist.m3u")}));
}

// A playlist.m3u that another user planted as a link in a shared play folder is replaced, not
// followed: the file it names stays as it was.
TEST_F(ExternalPlayerTest, APlantedLinkInASharedPlayFolderIsReplaced) {
    if (geteuid() != 0)
        GTEST_SKIP() << "planting a link of another user takes root";
    const std::string victim = folder.write("victim.txt", "precious");
    const std::filesystem::path shared = folder.path() / "shared";
    std::filesystem::create_directory(shared);
    // Set by chmod because the mode given when a folder is created is reduced by the umask.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::filesystem::path list = shared / "playlist.m3u";
    std::filesystem::create_symlink(victim, list);
    // lchown changes the owner of the link itself, not of the file it names.
    ASSERT_EQ(lchown(list.c_str(), 4242, 4242), 0);
    state.settings.PlayPath = shared.string() + "/";
    state.settings.SourcePaths[1] = "/cd/";
    state.settings.Player = player();
    addTrack("A", "a.mp3", "A", "T");
    selectRows({0});
    PlayInExternalPlayer(state);
    EXPECT_EQ(Recorded(record), (Words{"detached", list.string()}));
    EXPECT_EQ(TempFolder::read(victim), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(list));
    EXPECT_EQ(TempFolder::read(list.string()), "/cd/a.mp3\r\n");
}

TEST_F(ExternalPlayerTest, EmptySelectionDoesNothing) {
    state.settings.PlayPath = folder.path().string() + "/";
    state.settings.Player = player();
    PlayInExternalPlayer(state);
    // A player started by mistake would run detached, so it gets time to leave its record in the
    // folder before the folder is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The folder "missing" is never created. The player is still given the path the list would have
// had, and no message is shown.
TEST_F(ExternalPlayerTest, PlayerStartsEvenWhenTheListCannotBeWritten) {
    state.settings.PlayPath = folder.path().string() + "/missing/";
    state.settings.Player = player();
    addTrack();
    selectRows({0});
    PlayInExternalPlayer(state);
    EXPECT_EQ(Recorded(record), (Words{"detached", folder.file("missing/playlist.m3u")}));
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(ExternalPlayerTest, EmptyPlayPathWritesIntoTheCurrentFolder) {
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    state.settings.Player = player();
    addTrack("A", "a.mp3", "A", "T");
    selectRows({0});
    PlayInExternalPlayer(state);
    // The current folder belongs to the whole process, so it is restored before anything is
    // checked.
    std::filesystem::current_path(old);
    EXPECT_EQ(TempFolder::read(folder.file("playlist.m3u")), "a.mp3\r\n");
    EXPECT_EQ(Recorded(record), (Words{"detached", "playlist.m3u"}));
}

// A real player reads what we write: mpg123 decodes every track of a CD-path list.
TEST_F(ExternalPlayerTest, Mpg123PlaysAWrittenList) {
    // Three different lengths, so a track left out changes the size of the decoded sound.
    const std::vector<std::pair<std::string, double>> files = {
        {"cd/Rock/One.mp3", 1.0}, {"cd/Rock/Two Words.mp3", 0.5}, {"cd/Pop/3.mp3", 0.7}};
    std::string expected;
    for (const auto& [name, seconds] : files) {
        const std::string file = folder.file(name);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        ASSERT_TRUE(test::make_mp3(test::mp3_kinds()[0], seconds, file));
        const std::optional<test::Pcm> pcm = test::full_decode(file);
        ASSERT_TRUE(pcm);
        expected += pcm->bytes;
    }
    // The folder and the tracks are cased differently from the files made above. On a
    // case-sensitive file system mpg123 can open them only if the list spells them as on disk.
    state.settings.SourcePaths[1] = folder.path().string() + "\\CD\\";
    for (const char* name : {"ROCK\\ONE.MP3", "rock\\two words.mp3", "POP\\3.mp3"})
        addTrack("A", name, "A", "T");
    selectRows({0, 1, 2});
    const std::string list = folder.file("list.m3u");
    std::string error;
    ASSERT_TRUE(WritePlayList(state, list, true, error));

    const std::string decoded = folder.file("decoded.raw");
    // With -s mpg123 writes the raw samples to standard output, which goes into the file, and -@
    // makes it read the list.
    ASSERT_EQ(test::run_program({"mpg123", "-q", "-s", "-@", list}, decoded), 0);
    const std::string got = TempFolder::read(decoded);
    EXPECT_EQ(got.size(), expected.size());
    // Compared as a plain truth value, since EXPECT_EQ would print both long binary strings on a
    // mismatch.
    EXPECT_TRUE(got == expected);
}

} // namespace
} // namespace kavro
