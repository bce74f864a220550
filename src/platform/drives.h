#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// A place the user may keep music on: the file system's root, a mounted disk, disc, stick or
// network share, or a CD/DVD drive that holds no mounted disc.
struct Drive {
    std::string root;    // the mount point, a native folder; empty for a drive with no known place
    std::string label;   // the volume label, or the share a network drive reaches; may be empty
    std::string device;  // the block device or share as the mount table names it
    bool mounted = true; // false: a disc drive with nothing mounted in it
};

// What the drive list is made from. ReadDriveFacts reads a machine's.
struct DriveFacts {
    std::string mountTable;      // in the form of /proc/self/mounts
    std::string fileSystemTable; // in the form of /etc/fstab: where a disc drive mounts its discs
    std::map<std::string, std::string> labels; // device -> volume label
    std::vector<std::string> discDrives;       // devices of the CD/DVD drives, e.g. /dev/sr0
    // Gives the device a name stands for (/dev/cdrom -> /dev/sr0); the name itself by default.
    std::function<std::string(const std::string&)> resolveDevice;
    // Whether a mount point is a folder (a single file can be mounted too); yes by default.
    std::function<bool(const std::string&)> isFolder;
};

// The facts of the system under a root folder ("/" for this machine's; another for a copy of
// its /proc/self/mounts, /etc/fstab, /dev/disk/by-label and /sys/block). Names in the facts
// are as the system sees them, without that root.
DriveFacts ReadDriveFacts(const std::string& systemRoot = "/");

// The drives, the root first and the others in the order of their mount points. Kernel and
// memory file systems, packaged program images and mounts of single files are left out; a
// device mounted in several places is listed once, at its shortest mount point.
std::vector<Drive> DrivesOf(const DriveFacts& facts);

// The entry of drives holding a native absolute path (the longest mount point above it); -1
// when none does.
int DriveHolding(const std::vector<Drive>& drives, std::string_view path);

// The names of a native folder's sub-folders, links to folders included and hidden ones (a
// leading dot) left out, in no particular order; false when the folder cannot be read.
bool ListSubfolders(std::string_view folder, std::vector<std::string>& names);

} // namespace kavro
