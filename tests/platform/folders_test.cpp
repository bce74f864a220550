/*
 * Builds small folder trees on disk and checks how ListFolder sorts their entries and how
 * IdentityOf tells folders apart. ListFolder gives bare names in two lists, files and folders,
 * whose order the tests leave open. IdentityOf gives an optional value that is compared between
 * different paths to one folder.
 */
#include "platform/folders.h"
#include "temp_folder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <sys/stat.h>

namespace kavro {
namespace {

namespace fs = std::filesystem;

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST(ListFolder, FilesAndFoldersByKindLinksAsWhatTheyName) {
    TempFolder folder;
    folder.write("song.mp3", "x");
    folder.write(".hidden", "");
    folder.write("Sub/inner.mp3", "x");
    fs::create_directories(folder.path() / ".dot");
    fs::create_symlink(folder.path() / "song.mp3", folder.path() / "link.mp3");
    fs::create_directory_symlink(folder.path() / "Sub", folder.path() / "SubLink");
    // A link to nothing and a pipe are neither file nor folder, so both are missing from the two
    // lists below.
    fs::create_symlink(folder.path() / "missing", folder.path() / "dangling.mp3");
    ASSERT_EQ(mkfifo(folder.file("pipe.mp3").c_str(), 0600), 0);

    const FolderEntries entries = ListFolder(folder.path().string());
    EXPECT_THAT(entries.files, UnorderedElementsAre("song.mp3", ".hidden", "link.mp3"));
    EXPECT_THAT(entries.folders, UnorderedElementsAre("Sub", ".dot", "SubLink"));
}

TEST(ListFolder, NothingWhereNoFolderCanBeRead) {
    TempFolder folder;
    for (const std::string& path : {folder.file("missing"), folder.write("file.mp3", "x")}) {
        const FolderEntries entries = ListFolder(path);
        EXPECT_THAT(entries.files, IsEmpty()) << path;
        EXPECT_THAT(entries.folders, IsEmpty()) << path;
    }
}

TEST(IdentityOf, OneFolderWhateverItIsReachedBy) {
    TempFolder folder;
    fs::create_directories(folder.path() / "A/B");
    fs::create_directory_symlink(folder.path() / "A", folder.path() / "L");
    const std::optional<FileIdentity> a = IdentityOf(folder.file("A"));
    // Without this stop, a lookup that failed for every path would still pass the equal checks
    // below, as two empty optionals compare equal.
    ASSERT_TRUE(a);
    EXPECT_EQ(IdentityOf(folder.file("L")), a);
    EXPECT_EQ(IdentityOf(folder.file("A/B/..")), a);
    EXPECT_NE(IdentityOf(folder.file("A/B")), a);
    EXPECT_EQ(IdentityOf(folder.file("missing")), std::nullopt);
}

} // namespace
} // namespace kavro
