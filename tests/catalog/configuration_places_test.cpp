#include "catalog/core/configuration_places.h"

#include "catalog/settings/configuration_file.h"
#include "catalog/settings/profile.h"
#include "catalog/settings/startup.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace kavro {
namespace {

namespace fs = std::filesystem;

using Answers = std::vector<std::string>;

// Runs what as a user who may write only where the test allows it. Root may write anywhere,
// so as root this runs in a child process that has become "nobody" and sends its answers back.
Answers AsOrdinaryUser(const std::function<Answers()>& what) {
    // Any other user is already bound by the permission bits, so no child is needed.
    if (::geteuid() != 0)
        return what();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {"no pipe"};
    // The child works on a copy of this process's memory. What the callback changes in captured
    // variables is lost with it; only the answers sent through the pipe and the files on disk
    // remain.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // The group goes first: once the process has given up root, it may no longer change its
        // group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        // Each answer ends in a newline, so an empty answer survives as an empty line, but an
        // answer must not contain a newline itself.
        std::string out;
        for (const std::string& answer : what())
            out += answer + '\n';
        // A short write counts as a failure. Leaving by _exit keeps the child from returning into
        // the test framework and running the fixture's clean-up on the folder the parent still
        // uses.
        const bool sent = ::write(pipeEnds[1], out.data(), out.size()) == ssize_t(out.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    std::string got;
    char buffer[4096];
    // The end of the data comes only when all write ends are closed, which is why the parent
    // closed its own above. Reading before waiting also lets a child finish that writes more than
    // the pipe holds.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, std::size_t(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Covers a child ended by a signal as well as a non-zero exit code. The single answer then
    // differs from what the tests expect, so they fail with a readable reason.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"child failed"};
    Answers answers;
    std::istringstream lines(got);
    for (std::string line; std::getline(lines, line);)
        answers.push_back(line);
    return answers;
}

// A program folder and a user's home below a test folder; the program folder may be closed
// to writing, as an installed program's is.
class PlacesTest : public ::testing::Test {
protected:
    // The home folder is opened to everyone because "nobody" must be able to create the kavro
    // folder in it. That folder is not made here, so a test can start without one.
    PlacesTest() {
        fs::create_directories(folder.path() / "program");
        fs::create_directories(folder.path() / "home");
        fs::permissions(folder.path() / "home", fs::perms::all);
        // Both end in "/", since names are simply appended to them.
        places = {folder.file("program") + "/", folder.file("home/kavro") + "/"};
    }
    // Runs before the member folder is destroyed; an ordinary user cannot delete files from a
    // folder closed to writing.
    ~PlacesTest() override { fs::permissions(folder.path() / "program", fs::perms::owner_all); }

    // The folder and the files in it, for whoever runs the test.
    void programFolderWritable(bool writable) {
        // Only files already there are changed, so a test puts its files in place before calling
        // this.
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path() / "program"))
            fs::permissions(file.path(), writable ? fs::perms::all
                                                  : fs::perms::owner_read | fs::perms::group_read |
                                                        fs::perms::others_read);
        // The read-only folder keeps its execute bits; without them the files inside could not be
        // opened at all.
        fs::permissions(folder.path() / "program",
                        writable ? fs::perms::all
                                 : fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    }
    std::string program(const std::string& name) const { return places.programFolder + name; }
    std::string users(const std::string& name) const { return places.userFolder + name; }
    // Opens both folder and file to everyone, because root may create them here while "nobody" has
    // to use them later.
    void putUsers(const std::string& name, const std::string& contents) {
        fs::create_directories(places.userFolder);
        fs::permissions(places.userFolder, fs::perms::all);
        folder.write("home/kavro/" + name, contents);
        fs::permissions(users(name), fs::perms::all);
    }

    TempFolder folder;
    ConfigurationPlaces places;
};

// The first three flags set the scene: a KAVRO.INI beside the program, a program folder open to
// writing, and a KAVRO.INI of the user's own. The last two give the expected places.
struct PlaceCase {
    std::string name;
    bool besideProgram, programWritable, usersOwn;
    bool readBeside, writeBeside; // where it is read and written: beside the program or the user's
};

class PlaceCaseTest : public PlacesTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceCaseTest, ReadsAndWritesWhereTheChangesAreKept) {
    const PlaceCase& c = GetParam();
    if (c.besideProgram)
        folder.write("program/KAVRO.INI", "[KAVRO]\r\n");
    if (c.usersOwn)
        putUsers("KAVRO.INI", "[KAVRO]\r\n");
    programFolderWritable(c.programWritable);
    const Answers got = AsOrdinaryUser([&] {
        return Answers{places.fileToRead(), places.fileToWrite()};
    });
    const std::string file = "KAVRO.INI";
    EXPECT_EQ(got, (Answers{c.readBeside ? program(file) : users(file),
                            c.writeBeside ? program(file) : users(file)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceCaseTest,
    ::testing::Values(
        PlaceCase{"BesideTheProgram", true, true, false, true, true},
        PlaceCase{"BesideTheProgramWinsWhileWritable", true, true, true, true, true},
        PlaceCase{"ReadOnlyBesideTheProgramCopiedToTheUser", true, false, false, true, false},
        PlaceCase{"TheUsersCopyOfAReadOnlyOne", true, false, true, false, false},
        PlaceCase{"NoneInAWritableProgramFolder", false, true, false, false, false},
        PlaceCase{"NoneWhereTheProgramIsInstalled", false, false, false, false, false},
        PlaceCase{"OnlyTheUsers", false, true, true, false, false}),
    [](const auto& info) { return info.param.name; });

// Installed where its user may not write, with a KAVRO.INI beside it: the setup's changes go
// into a copy of the user's own, which the next start reads, other lines and all.
TEST_F(PlacesTest, ChangesToAReadOnlyFileAreKeptInTheUsersCopy) {
    const std::string shipped = "[KAVRO]\r\nCD=/media/cdrom/\r\nList=MUSIC.LST\r\n";
    folder.write("program/KAVRO.INI", shipped);
    programFolderWritable(false);
    const Answers got = AsOrdinaryUser([&] {
        Settings settings;
        std::string list, written;
        ReadConfiguration(places, settings, list);
        // The shipped CD line fills path 1, so this is the second one and comes out as CD2.
        settings.SourcePaths[2] = "/srv/music/";
        settings.SourcePathCount = 2;
        const bool ok = WriteConfiguration(places, settings, written);
        // A fresh object, so the path compared below can only have come from the file just
        // written.
        Settings again;
        ReadConfiguration(places, again, list);
        return Answers{ok ? "written" : "failed", written, again.SourcePaths[2], list};
    });
    EXPECT_EQ(got, (Answers{"written", users("KAVRO.INI"), "/srv/music/", "MUSIC.LST"}));
    EXPECT_EQ(TempFolder::read(program("KAVRO.INI")), shipped);
    EXPECT_EQ(TempFolder::read(users("KAVRO.INI")),
              "[KAVRO]\r\nList=MUSIC.LST\r\nCD=/media/cdrom/\r\nCD2=/srv/music/\r\nCopyPath=\r\n"
              "PlayPath=\r\nPlayer=\r\n");
    // The user's folder did not exist before, so the write created it, open to its owner alone.
    EXPECT_EQ(fs::status(places.userFolder).permissions() & fs::perms::mask, fs::perms::owner_all);
}

// A bare catalogue name is looked up as KAVRO.INI is; a name with a folder is left alone.
TEST_F(PlacesTest, BareCatalogueNamesAreFoundWhereTheSettingsAre) {
    folder.write("program/BESIDE.LST", "");
    folder.write("program/BOTH.LST", "");
    putUsers("BOTH.LST", "");
    putUsers("OWN.LST", "");
    const std::string longName = std::string(65, 'n') + ".lst";
    programFolderWritable(false);
    const Answers got = AsOrdinaryUser([&] {
        Answers names;
        for (const char* name : {"BESIDE.LST", "BOTH.LST", "OWN.LST", "NEW.LST", "lists/rock.lst"})
            names.push_back(CompletedCatalogueName(places, name));
        names.push_back(CompletedCatalogueName(places, longName));
        return names;
    });
    EXPECT_EQ(got, (Answers{program("BESIDE.LST"), users("BOTH.LST"), users("OWN.LST"),
                            users("NEW.LST"), "lists/rock.lst", longName}));
    programFolderWritable(true);
    EXPECT_EQ(CompletedCatalogueName(places, "NEW.LST"), users("NEW.LST"));
    EXPECT_EQ(CompletedCatalogueName(places, "BOTH.LST"), program("BOTH.LST"));
    // A new one goes beside the program only where the settings are kept there.
    folder.write("program/KAVRO.INI", "[KAVRO]\r\n");
    EXPECT_EQ(CompletedCatalogueName(places, "NEW.LST"), program("NEW.LST"));
}

TEST(UserConfigurationFolder, FollowsXdgConfigHomeOrTheHomeFolder) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied at once, because setenv may invalidate what getenv returned. The old pointers serve
    // afterwards only to tell an unset variable from an empty one.
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
    ::setenv("HOME", "/home/u", 1);
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(ConfigurationPlaces::OfThisProgram().userFolder, "/cfg/kavro/");
    ::setenv("XDG_CONFIG_HOME", "relative/cfg", 1); // not a valid value: ignored
    EXPECT_EQ(ConfigurationPlaces::OfThisProgram().userFolder, "/home/u/.config/kavro/");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ConfigurationPlaces::OfThisProgram().userFolder, "/home/u/.config/kavro/");
    // Reached even after a failed check, since EXPECT does not leave the function; an ASSERT above
    // would leave the changed environment to later tests.
    savedXdg ? ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
} // namespace kavro
