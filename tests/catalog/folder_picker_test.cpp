#include "catalog/settings/folder_picker.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kavro {
namespace {

namespace fs = std::filesystem;

// A test folder stands for a machine: its "disk" is mounted below the root, its disc drive
// "cd" holds nothing, and "gone" has no place for its discs.
class FolderPickerTest : public ::testing::Test {
protected:
    FolderPickerTest() {
        for (const char* name :
             {"disk/Rock/80s", "disk/jazz", "disk/.hidden", "work/here/sub", "cd"})
            fs::create_directories(folder.path() / name);
        folder.write("disk/song.mp3", "");
        disk = folder.file("disk");
        drives = {{"/", "", "", true},
                  {disk, "MUSIC", "/dev/sdb1", true},
                  {folder.file("cd"), "", "/dev/sr0", false},
                  {"", "", "/dev/sr1", false}};
    }
    FolderPicker picker() const { return FolderPicker(drives, folder.file("work/here")); }

    // The folder list as "<level><o|c> name": o for the path down to the open folder.
    static std::vector<std::string> rows(const FolderPicker& picker) {
        std::vector<std::string> out;
        for (const FolderRow& row : picker.rows())
            out.push_back(std::to_string(row.level) + (row.open ? "o " : "c ") + row.name);
        return out;
    }

    TempFolder folder;
    std::string disk;
    std::vector<Drive> drives;
};

TEST_F(FolderPickerTest, OpensAtTheCurrentFolderOnTheDriveHoldingIt) {
    const FolderPicker p = picker();
    EXPECT_EQ(p.drive(), 0);
    EXPECT_TRUE(p.usable());
    EXPECT_EQ(p.folder(), folder.file("work/here"));
    EXPECT_EQ(p.rows().front().name, "/");
    EXPECT_EQ(rows(p).end()[-2], std::to_string(p.rows().end()[-2].level) + "o here");
    EXPECT_EQ(rows(p).back(), std::to_string(p.rows().end()[-2].level + 1) + "c sub");
    EXPECT_EQ(p.chosen(), folder.file("work/here"));
}

TEST_F(FolderPickerTest, ALinuxStartPathOpensOnTheDriveHoldingIt) {
    FolderPicker p = picker();
    p.start(disk + "/Rock/");
    EXPECT_EQ(p.drive(), 1);
    EXPECT_TRUE(p.usable());
    EXPECT_EQ(rows(p), (std::vector<std::string>{"0o " + disk, "1o Rock", "2c 80s"}));
    EXPECT_EQ(p.chosen(), disk + "/Rock");
}

// Source paths come back upper-cased from KAVRO.INI; the folder is found all the same and
// given as the file system spells it. Sub-folders are in name order, whatever the case.
TEST_F(FolderPickerTest, AStoredPathOpensInTheFileSystemsSpelling) {
    FolderPicker p = picker();
    const std::string upper = disk.substr(0, disk.size() - 4) + "DISK\\";
    p.start(upper);
    ASSERT_TRUE(p.usable());
    EXPECT_EQ(p.folder(), disk);
    EXPECT_EQ(rows(p), (std::vector<std::string>{"0o " + disk, "1c jazz", "1c Rock"}));
}

struct StartCase {
    std::string name, start;
    bool usable;
    std::string chosen; // below the test folder; "/" for the root
};

class StartCaseTest : public FolderPickerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartCaseTest, StartPathRules) {
    const StartCase& c = GetParam();
    FolderPicker p = picker();
    p.start(c.start);
    EXPECT_EQ(p.usable(), c.usable);
    EXPECT_EQ(p.rows().empty(), !c.usable);
    EXPECT_EQ(p.chosen(), c.chosen == "/" ? "/" : folder.file(c.chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartCaseTest,
    ::testing::Values(
        // Not a letter nor "/": the current folder instead.
        StartCase{"OtherFirstCharacterOpensTheCurrentFolder", "~/music", true, "work/here"},
        StartCase{"EmptyKeepsTheCurrentFolder", "", true, "work/here"},
        // A letter may begin a path relative to the current folder.
        StartCase{"RelativePathBelowTheCurrentFolder", "sub", true, "work/here/sub"},
        // A drive letter names nothing here: unusable, and OK gives the drive's root.
        StartCase{"DriveLetterPathIsUnusable", "E:\\MP3\\", false, "/"},
        StartCase{"MissingFolderIsUnusable", "/no/such/folder", false, "/"}),
    [](const auto& info) { return info.param.name; });

TEST_F(FolderPickerTest, ADriveWithNoDiscIsUnusableAndGivesItsRoot) {
    FolderPicker p = picker();
    p.chooseDrive(2);
    EXPECT_FALSE(p.usable());
    EXPECT_TRUE(p.rows().empty());
    EXPECT_EQ(p.chosen(), folder.file("cd"));
    p.chooseDrive(3);
    EXPECT_FALSE(p.usable());
    EXPECT_EQ(p.chosen(), std::nullopt);
}

TEST_F(FolderPickerTest, EachDriveKeepsTheFolderLastOpenOnIt) {
    FolderPicker p = picker();
    p.chooseDrive(1);
    EXPECT_EQ(p.folder(), disk);
    p.openRow(2); // "Rock"
    EXPECT_EQ(p.folder(), disk + "/Rock");
    p.openRow(2); // "80s"
    EXPECT_EQ(p.chosen(), disk + "/Rock/80s");
    p.openRow(0); // back up to the drive's root
    EXPECT_EQ(p.folder(), disk);
    p.openRow(2);
    p.chooseDrive(0);
    EXPECT_EQ(p.folder(), folder.file("work/here"));
    p.chooseDrive(1);
    EXPECT_EQ(p.folder(), disk + "/Rock");
}

// A drive whose folder cannot be read any more reads as unusable, as a drive without its disc.
TEST_F(FolderPickerTest, ADriveThatCannotBeReadIsUnusable) {
    drives[1].root = folder.file("unplugged");
    FolderPicker p = picker();
    p.chooseDrive(1);
    EXPECT_FALSE(p.usable());
    EXPECT_EQ(p.chosen(), folder.file("unplugged"));
}

TEST(DriveText, ShowsThePlaceTheLabelAndAMissingDisc) {
    EXPECT_EQ(DriveText({"/", "", "", true}), "/");
    EXPECT_EQ(DriveText({"/media/u/CD01", "CD01", "/dev/sr0", true}), "/media/u/CD01  [CD01]");
    EXPECT_EQ(DriveText({"/media/cdrom", "", "/dev/sr0", false}),
              "/media/cdrom  (no disc mounted)");
    EXPECT_EQ(DriveText({"", "", "/dev/sr1", false}), "/dev/sr1  (no disc mounted)");
}

} // namespace
} // namespace kavro
