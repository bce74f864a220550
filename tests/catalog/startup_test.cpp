#include "catalog/settings/startup.h"

#include "commands/catalogue_load.h"

#include "catalog/core/app_state.h"
#include "catalog/core/configuration_places.h"
#include "catalog/core/text.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace kavro {
namespace {

const std::string Header = "header\r\nrule\r\n";
const std::string Track = "CD1; 01:00; 100; Mira; Blue; Rain; M\\R.MP3\r\n";

// Answers every notice with an error of its own, as a load that runs out of memory would.
class FailingDialogs : public ScriptedDialogs {
public:
    DialogResult messageBox(const std::string& text, MessageKind kind,
                            DialogButtons buttons) override {
        ScriptedDialogs::messageBox(text, kind, buttons);
        throw std::runtime_error("out of memory");
    }
};

class StartCatalogueTest : public ::testing::Test {
protected:
    TempFolder folder;
    FailingDialogs dialogs;
    AppState state{dialogs};
};

TEST_F(StartCatalogueTest, LoadsAndMakesTheFirstRowCurrent) {
    state.CatalogueFileName = folder.write("music.lst", Header + Track + Track);
    LoadStartCatalogue(state);
    EXPECT_EQ(state.all.count(), 2);
    EXPECT_EQ(state.all.currentRow(), 0);
    EXPECT_TRUE(dialogs.asked.empty());
}

// A save killed mid-way left its temporary file beside the catalogue: the next start removes it,
// but not a file of another name, nor one that a save running now holds.
TEST_F(StartCatalogueTest, StaleTemporaryFilesBesideTheCatalogueAreRemoved) {
    state.CatalogueFileName = folder.write("music.lst", Header + Track);
    const std::string stale = folder.write(".kavro-a1B2c3.tmp", Header + Track);
    const std::string running = folder.write(".kavro-zzzzzz.tmp", "being written");
    const std::vector<std::string> others = {folder.write(".kavro-a1B2c3.tmp.keep", "x"),
                                             folder.write(".kavro-abc.tmp", "x"),
                                             folder.write("kavro-a1B2c3.tmp", "x")};
    const int held = ::open(running.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    LoadStartCatalogue(state);
    ::close(held);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(running));
    for (const std::string& other : others)
        EXPECT_TRUE(std::filesystem::exists(other)) << other;
    EXPECT_EQ(state.all.count(), 1);
}

// An error while loading is shown in the error box; the program goes on, with an empty
// catalogue rather than part of one.
TEST_F(StartCatalogueTest, AnErrorWhileLoadingIsShownAndLeavesAnEmptyCatalogue) {
    state.CatalogueFileName = folder.write("music.lst", Header + Track + "bad\r\n" + Track);
    ASSERT_NO_THROW(LoadStartCatalogue(state));
    EXPECT_EQ(state.all.count(), 0);
    EXPECT_EQ(state.catalogue.keys().size(), 0u);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].what, "errorBox");
    EXPECT_EQ(dialogs.asked[1].text, "out of memory");
}

// A device is never read: it is not opened as a catalogue at all.
TEST_F(StartCatalogueTest, ADeviceGivenAsTheCatalogueIsNotRead) {
    state.CatalogueFileName = "/dev/null";
    LoadStartCatalogue(state);
    EXPECT_EQ(state.all.count(), 0);
    EXPECT_EQ(state.allTotal(), "");
    EXPECT_NE(state.title().find("/DEV/NULL"), std::string::npos);
    EXPECT_TRUE(dialogs.asked.empty());
}

// Where the settings are read at start-up: a KAVRO.INI beside the program, the user's own, or
// none at all, and the catalogue named by "List", by the first argument or by neither.
struct StartCase {
    const char* label;
    std::optional<std::string> besideProgram, usersOwn; // KAVRO.INI's contents, if there is one
    std::vector<std::string> arguments;
    bool firstStart;
    std::vector<std::string> told;
    std::string catalogue; // below the test's folder, or as it stands
};

class StartSettingsTest : public ::testing::TestWithParam<StartCase> {
protected:
    TempFolder folder;
    ScriptedDialogs dialogs;
    AppState state{dialogs};
};

TEST_P(StartSettingsTest, ReadsTheSettingsAndNamesTheCatalogue) {
    const StartCase& c = GetParam();
    state.configuration = {folder.file("program") + "/", folder.file("user") + "/"};
    std::filesystem::create_directories(folder.path() / "program");
    if (c.besideProgram)
        folder.write("program/KAVRO.INI", *c.besideProgram);
    if (c.usersOwn)
        folder.write("user/KAVRO.INI", *c.usersOwn);
    const StartFiles files = FilesToOpen(state.configuration, c.arguments, folder.file("here"));
    EXPECT_EQ(ReadStartSettings(state, files), c.firstStart);
    std::vector<std::string> told = dialogs.texts();
    for (std::string& text : told) // names below the test's folder, as the table gives them
        ReplaceText(text, folder.path().string() + "/", "");
    EXPECT_EQ(told, c.told);
    const std::string expected = c.catalogue.front() == '<' || c.catalogue.front() == '/'
                                     ? c.catalogue
                                     : folder.file(c.catalogue);
    EXPECT_EQ(state.CatalogueFileName, expected);
}

const std::string WithPath = "[KAVRO]\r\nCD=/media/cdrom/\r\n";
const std::vector<std::string> NotFound = {"KAVRO.INI Nisam nasao!"};

std::string Missing(const std::string& catalogue) {
    return "The catalogue " + catalogue +
           " was not found; a new catalogue will be saved there when you save it (F4).";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartSettingsTest,
    ::testing::Values(
        StartCase{"NoFileAnywhere", {}, {}, {}, true, {}, "<NEW>"},
        StartCase{"NoFileButAnArgumentThatIsNowhere",
                  {},
                  {},
                  {"rock.lst"},
                  true,
                  {Missing("here/rock.lst")},
                  "here/rock.lst"},
        StartCase{"BesideTheProgramWithAPath", WithPath, {}, {}, false, {}, "<NEW>"},
        StartCase{"BesideTheProgramWithoutAPath", "[KAVRO]\r\n", {}, {}, false, NotFound, "<NEW>"},
        StartCase{"TheUsersWithoutAPath",
                  {},
                  "[KAVRO]\r\nList=/srv/a.lst\r\n",
                  {},
                  false,
                  NotFound,
                  "/srv/a.lst"},
        StartCase{"ListNamesTheCatalogue",
                  WithPath + "List=music.lst\r\n",
                  {},
                  {},
                  false,
                  {},
                  "program/music.lst"},
        StartCase{"AnArgumentWinsOverList",
                  WithPath + "List=music.lst\r\n",
                  {},
                  {"/a/b.lst"},
                  false,
                  {Missing("/a/b.lst")},
                  "/a/b.lst"}),
    [](const auto& info) { return std::string(info.param.label); });

// A catalogue named by List= was stored, perhaps on another system: its backslashes and letter
// case still find the file, which is then named as it exists.
TEST_F(StartSettingsTest, ListIsAStoredPath) {
    state.configuration = {folder.file("program") + "/", folder.file("user") + "/"};
    folder.write("Discs/Rock.lst", "h1\r\nh2\r\n");
    folder.write("program/KAVRO.INI",
                 WithPath + "List=" + folder.path().string() + "/DISCS\\ROCK.LST\r\n");
    ReadStartSettings(state, FilesToOpen(state.configuration, {}, folder.file("here")));
    EXPECT_EQ(state.CatalogueFileName, folder.file("Discs/Rock.lst"));
}

// Files named on the command line are paths from the current folder ("here"); only a bare
// catalogue name with no file there is looked up beside the program, then in the user's folder.
struct FilesCase {
    const char* label;
    std::vector<std::string> present; // files made below the test's folder
    std::vector<std::string> arguments;
    std::string catalogue; // below the test's folder, or as it stands
    bool found;
    std::string selection;
};

class FilesToOpenTest : public ::testing::TestWithParam<FilesCase> {
protected:
    TempFolder folder;
};

TEST_P(FilesToOpenTest, TakesPathsFromTheCurrentFolder) {
    const FilesCase& c = GetParam();
    for (const std::string& name : c.present)
        folder.write(name, Header);
    const ConfigurationPlaces places{folder.file("program") + "/", folder.file("user") + "/"};
    const StartFiles files = FilesToOpen(places, c.arguments, folder.file("here"));
    const auto below = [&](const std::string& name) {
        return name.empty() || name.front() == '/' ? name : folder.file(name);
    };
    EXPECT_EQ(files.catalogue, below(c.catalogue));
    EXPECT_EQ(files.catalogueFound, c.found);
    EXPECT_EQ(files.selection, below(c.selection));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesToOpenTest,
    ::testing::Values(
        FilesCase{"None", {}, {}, "", false, ""},
        FilesCase{"HereBeforeTheSettingsFolder",
                  {"here/tracks.lst", "program/tracks.lst"},
                  {"tracks.lst"},
                  "here/tracks.lst",
                  true,
                  ""},
        FilesCase{"ABareNameBesideTheProgram",
                  {"program/tracks.lst", "user/tracks.lst"},
                  {"tracks.lst"},
                  "program/tracks.lst",
                  true,
                  ""},
        FilesCase{"ABareNameInTheUsersFolder",
                  {"user/tracks.lst"},
                  {"tracks.lst"},
                  "user/tracks.lst",
                  true,
                  ""},
        FilesCase{"NowhereIsToBeSavedHere", {}, {"tracks.lst"}, "here/tracks.lst", false, ""},
        FilesCase{"APathIsNeverLookedUpElsewhere",
                  {"program/tracks.lst", "program/sub/tracks.lst"},
                  {"./sub/../tracks.lst"},
                  "here/tracks.lst",
                  false,
                  ""},
        FilesCase{"UpFromTheCurrentFolder", {"a.lst"}, {"../a.lst"}, "a.lst", true, ""},
        FilesCase{"ANameLikeAnOption", {"here/-x"}, {"-x"}, "here/-x", true, ""},
        FilesCase{"ASelectionAlone", {}, {"mix.m3c"}, "", false, "here/mix.m3c"},
        FilesCase{"TheFirstOfEachKind",
                  {"here/a.lst"},
                  {"", "a.lst", "mix.M3C", "b.lst", "other.m3c"},
                  "here/a.lst",
                  true,
                  "here/mix.M3C"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace kavro
