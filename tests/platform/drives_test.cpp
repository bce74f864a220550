/*
 * Checks how mount table, fstab, device links and block devices combine into one list of drives,
 * then which drive holds a path and which subfolders a folder has. DrivesTest builds a small
 * system tree in a temporary folder; ReadDriveFacts gathers the facts below that root and DrivesOf
 * turns them into the list, so the result does not depend on the mounts of the machine running the
 * test. The remaining tests pass in facts, drives or a folder of their own.
 */
#include "platform/drives.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace kavro {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in Drive's own namespace;
// inside the unnamed one below it would not be found and failures would print raw bytes.
void PrintTo(const Drive& drive, std::ostream* out) {
    *out << "{" << drive.root << " | " << drive.label << " | " << drive.device
         << (drive.mounted ? "" : " | no disc") << "}";
}
// Lives here for the same lookup, which comparing two vectors of Drive relies on. All four fields
// count.
bool operator==(const Drive& a, const Drive& b) {
    return a.root == b.root && a.label == b.label && a.device == b.device && a.mounted == b.mounted;
}

namespace {

namespace fs = std::filesystem;

// A desktop machine's mount table: the kernel's and memory file systems, a packaged program
// image, the root device again on /home and on a single file, a stick and a disc mounted by
// the desktop (a blank in a name written as \040), a network share of each kind.
const std::string Mounts =
    "sysfs /sys sysfs rw,nosuid,nodev,noexec,relatime 0 0\n"
    "proc /proc proc rw,nosuid,nodev,noexec,relatime 0 0\n"
    "udev /dev devtmpfs rw,nosuid,relatime,size=8000000k 0 0\n"
    "devpts /dev/pts devpts rw,nosuid,noexec,relatime 0 0\n"
    "tmpfs /run tmpfs rw,nosuid,nodev,noexec,relatime,size=1600000k 0 0\n"
    "/dev/mapper/vg-root / ext4 rw,relatime,errors=remount-ro 0 0\n"
    "cgroup2 /sys/fs/cgroup cgroup2 rw,nosuid,nodev,noexec,relatime 0 0\n"
    "tmpfs /dev/shm tmpfs rw,nosuid,nodev 0 0\n"
    "/dev/mapper/vg-root /home ext4 rw,relatime 0 0\n"
    "/dev/mapper/vg-root /etc/hostname ext4 rw,relatime 0 0\n"
    "/dev/sda1 /boot/efi vfat rw,relatime,fmask=0077 0 0\n"
    "/dev/loop3 /snap/core22/1033 squashfs ro,nodev,relatime 0 0\n"
    "systemd-1 /proc/sys/fs/binfmt_misc autofs rw,relatime 0 0\n"
    "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw,nosuid,nodev 0 0\n"
    "/dev/sdb1 /media/u/MUSIC\\040DISK vfat rw,nosuid,nodev,uhelper=udisks2 0 0\n"
    "/dev/sdb1 /media/u/MUSIC\\040DISK/again vfat rw 0 0\n"
    "/dev/sr0 /media/u/CD01 iso9660 ro,nosuid,nodev,uhelper=udisks2 0 0\n"
    "//nas/music /mnt/nas cifs rw,relatime,vers=3.0 0 0\n"
    "nas:/export/flac /mnt/flac nfs4 rw,relatime 0 0\n"
    "u@host:/srv/mp3 /home/u/remote fuse.sshfs rw,nosuid,nodev 0 0\n";

// Where the drives with nothing mounted put their discs.
const std::string Fstab = "# /etc/fstab\n"
                          "/dev/mapper/vg-root /     ext4 errors=remount-ro 0 1\n"
                          "/dev/cdrom1  /media/cdrom1  udf,iso9660 user,noauto 0 0\n";

// A copy of the machine's system folders: the tables, the devices with their labels (a blank
// in a label's link name written as \x20) and the block devices with three disc drives.
class DrivesTest : public ::testing::Test {
protected:
    // The devices are empty plain files, as only their names and the links to them are needed.
    // sr0, sr1 and sr2 are the disc drives: one mounted, one with a place in fstab, one with
    // neither.
    DrivesTest() {
        folder.write("proc/self/mounts", Mounts);
        folder.write("etc/fstab", Fstab);
        for (const char* device : {"dm-0", "sda1", "sdb1", "sr0", "sr1", "sr2", "loop3"})
            folder.write(std::string("dev/") + device, "");
        // The mount table names this link while the label "system" points at dm-0, so the label is
        // found only when both are followed to the same device.
        link("dev/mapper/vg-root", "../dm-0");
        // fstab says /dev/cdrom1, but the expected list has /dev/sr1, the device behind the link.
        link("dev/cdrom1", "sr1");
        link("dev/disk/by-label/system", "../../dm-0");
        link("dev/disk/by-label/MUSIC\\x20DISK", "../../sdb1");
        link("dev/disk/by-label/CD01", "../../sr0");
        for (const char* block : {"sda", "sdb", "sr0", "sr1", "sr2", "loop3"})
            fs::create_directories(folder.path() / "sys/block" / block);
        for (const char* mountPoint :
             {"home", "boot/efi", "snap/core22/1033", "media/u/MUSIC DISK",
              "media/u/MUSIC DISK/again", "media/u/CD01", "mnt/nas", "mnt/flac", "home/u/remote",
              "run/user/1000/gvfs", "media/cdrom1"})
            fs::create_directories(folder.path() / mountPoint);
        folder.write("etc/hostname", "box\n");
    }
    // The parent folders have to exist before the link is made. The target is stored as given and
    // read from the link's own folder, so "../../sdb1" in dev/disk/by-label means dev/sdb1.
    void link(const std::string& name, const std::string& target) {
        fs::create_directories((folder.path() / name).parent_path());
        fs::create_symlink(target, folder.path() / name);
    }

    TempFolder folder;
};

TEST_F(DrivesTest, ListsTheRootAndThePlacesMusicIsKeptOn) {
    // Sorted by root, with the drive that has no place last. A device counts once, at its first
    // mount point: /home, /etc/hostname and MUSIC DISK/again are left out, as are the packaged
    // image and the kernel's file systems. Network shares use their source as label, and /boot/efi
    // has no label link, so its label is empty.
    const std::vector<Drive> expected{
        {"/", "system", "/dev/mapper/vg-root", true},
        {"/boot/efi", "", "/dev/sda1", true},
        {"/home/u/remote", "u@host:/srv/mp3", "u@host:/srv/mp3", true},
        {"/media/cdrom1", "", "/dev/sr1", false},
        {"/media/u/CD01", "CD01", "/dev/sr0", true},
        {"/media/u/MUSIC DISK", "MUSIC DISK", "/dev/sdb1", true},
        {"/mnt/flac", "nas:/export/flac", "nas:/export/flac", true},
        {"/mnt/nas", "//nas/music", "//nas/music", true},
        {"", "", "/dev/sr2", false}, // a disc drive with no place for its discs
    };
    // The roots come out as the tables write them, without the temporary folder in front.
    EXPECT_EQ(DrivesOf(ReadDriveFacts(folder.path().string())), expected);
}

TEST_F(DrivesTest, AnEmptyTableStillHasTheRoot) {
    // Without any mount line the root is still listed as mounted, with label and device empty.
    DriveFacts facts;
    facts.discDrives = {"/dev/sr0"};
    EXPECT_EQ(DrivesOf(facts),
              (std::vector<Drive>{{"/", "", "", true}, {"", "", "/dev/sr0", false}}));
}

TEST(DriveHolding, IsTheLongestMountPointAboveThePath) {
    const std::vector<Drive> drives{{"/", "", "", true},
                                    {"/media/cd", "", "/dev/sr0", false},
                                    {"/media/cd/inner", "", "/dev/sdb1", true},
                                    {"", "", "/dev/sr1", false}};
    struct Case {
        std::string path;
        int drive;
    };
    // The number is an index into drives. /media/cdrom begins with the letters of /media/cd but is
    // not below it, so it falls to the root. The last drive's empty root is a prefix of any
    // string, yet must not hold "relative", which gives -1. A drive without a disc still holds its
    // paths.
    for (const Case& c :
         {Case{"/", 0}, Case{"/home/u", 0}, Case{"/media/cd", 1}, Case{"/media/cd/mp3", 1},
          Case{"/media/cdrom", 0}, Case{"/media/cd/inner/x", 2}, Case{"relative", -1}})
        EXPECT_EQ(DriveHolding(drives, c.path), c.drive) << c.path;
}

TEST(ListSubfolders, GivesFoldersAndLinksToThemButNotHiddenOnesOrFiles) {
    TempFolder folder;
    for (const char* name : {"Rock", "jazz", ".cache", "with blank"})
        fs::create_directories(folder.path() / name);
    folder.write("song.mp3", "");
    fs::create_directory_symlink(folder.path() / "Rock", folder.path() / "linked");
    std::vector<std::string> names;
    ASSERT_TRUE(ListSubfolders(folder.path().string(), names));
    // A folder's entries come in no fixed order, so they are sorted before comparing; capitals
    // sort ahead of small letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Rock", "jazz", "linked", "with blank"}));
    // A plain file and a missing path both give false, which differs from a folder without
    // subfolders.
    EXPECT_FALSE(ListSubfolders(folder.file("song.mp3"), names));
    EXPECT_FALSE(ListSubfolders(folder.file("missing"), names));
}

} // namespace
} // namespace kavro
