/*
 * Finds the drives a user can pick from on Linux and lists the folders on them. ReadDriveFacts
 * gathers the raw facts from the system: mount tables, labels and disc drives. DrivesOf turns
 * these facts into a sorted list and touches the system only through the two functions stored in
 * them, so it also works on facts put together by hand. DriveHolding then tells which drive of
 * such a list a path lies on, while ListSubfolders reads a folder directly and needs none of the
 * others.
 */
#include "platform/drives.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace kavro {
namespace {

constexpr std::array<std::string_view, 8> NetworkTypes{"nfs",   "nfs4",       "cifs",  "smb3",
                                                       "smbfs", "fuse.sshfs", "davfs", "9p"};

// Mount points of the kernel's own file systems, where nobody keeps music.
constexpr std::array<std::string_view, 3> SystemFolders{"/proc", "/sys", "/dev"};

struct MountLine {
    std::string device, mountPoint, type;
};

// Mount tables write a blank, tab, new line and backslash as \040, \011, \012 and \134.
std::string Unescaped(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash needs three octal digits after it, otherwise it is kept as it stands. For
        // \040 the sum is 0 * 64 + 4 * 8 + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(),
                            [](char c) { return c >= '0' && c <= '7'; })) {
                text += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 +
                                          (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        text += field[i];
    }
    return text;
}

std::vector<MountLine> MountLines(const std::string& table) {
    std::vector<MountLine> lines;
    std::istringstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        // Lines with fewer than three fields and comment lines are dropped; fields after the third
        // are ignored.
        if (!(fields >> device >> mountPoint >> type) || device.front() == '#')
            continue;
        // Unescaping comes after the split, so a blank written as \040 inside a mount point does
        // not cut it in two.
        lines.push_back({Unescaped(device), Unescaped(mountPoint), Unescaped(type)});
    }
    return lines;
}

// Compares whole path parts: "/media/cd" holds itself and "/media/cd/a", but not "/media/cdrom".
// "/" needs its own case, because its slash is already part of the folder and no second one
// follows it.
bool Below(std::string_view path, std::string_view folder) {
    if (folder == "/")
        return !path.empty() && path.front() == '/';
    return path.substr(0, folder.size()) == folder &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

bool IsNetworkShare(const MountLine& line) {
    return std::find(NetworkTypes.begin(), NetworkTypes.end(), line.type) != NetworkTypes.end() ||
           line.device.rfind("//", 0) == 0;
}

// Only devices given as a path count, which leaves out entries such as tmpfs; squashfs images are
// left out too.
bool IsDisk(const MountLine& line) {
    if (line.device.empty() || line.device.front() != '/' || line.type == "squashfs")
        return false;
    return std::none_of(SystemFolders.begin(), SystemFolders.end(),
                        [&](std::string_view folder) { return Below(line.mountPoint, folder); });
}

std::string Resolved(const DriveFacts& facts, const std::string& device) {
    return facts.resolveDevice ? facts.resolveDevice(device) : device;
}

std::string LabelOf(const DriveFacts& facts, const std::string& device) {
    const auto found = facts.labels.find(device);
    return found == facts.labels.end() ? std::string() : found->second;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names under /dev/disk/by-label write unusual bytes as \xNN.
std::string LabelFromLinkName(std::string_view name) {
    std::string label;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
            // Both digits were checked above, so std::stoi has a number to read; \x20 gives 32, a
            // blank.
            label += static_cast<char>(std::stoi(std::string(name.substr(i + 2, 2)), nullptr, 16));
            i += 3;
            continue;
        }
        label += name[i];
    }
    return label;
}

} // namespace

DriveFacts ReadDriveFacts(const std::string& systemRoot) {
    const fs::path root(systemRoot);
    // The leading slash has to go: joining root with an absolute path would drop root and read the
    // running system instead.
    auto inside = [root](const std::string& name) { return root / fs::path(name).relative_path(); };
    DriveFacts facts;
    facts.mountTable = ReadText(inside("/proc/self/mounts"));
    facts.fileSystemTable = ReadText(inside("/etc/fstab"));
    facts.resolveDevice = [root, inside](const std::string& name) {
        std::error_code ec;
        const fs::path device = fs::canonical(inside(name), ec);
        // A name that cannot be resolved is handed back unchanged, so it still compares equal to
        // itself.
        if (ec || name.empty() || name.front() != '/')
            return name;
        return "/" + device.lexically_relative(fs::canonical(root, ec)).string();
    };
    facts.isFolder = [inside](const std::string& path) {
        std::error_code ec;
        return fs::is_directory(inside(path), ec);
    };
    std::error_code ec;
    for (fs::directory_iterator it(inside("/dev/disk/by-label"), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string link = it->path().filename().string();
        // Labels are filed under the resolved device, the same form DrivesOf looks them up by.
        facts.labels[facts.resolveDevice("/dev/disk/by-label/" + link)] = LabelFromLinkName(link);
    }
    for (fs::directory_iterator it(inside("/sys/block"), ec), end; !ec && it != end;
         it.increment(ec))
        if (const std::string name = it->path().filename().string(); name.rfind("sr", 0) == 0)
            facts.discDrives.push_back("/dev/" + name);
    std::sort(facts.discDrives.begin(), facts.discDrives.end());
    return facts;
}

std::vector<Drive> DrivesOf(const DriveFacts& facts) {
    // The last mount on "/" is what the root shows; each other device at its shortest place.
    Drive root{"/", "", "", true};
    std::map<std::string, Drive> byDevice; // resolved device -> drive
    for (const MountLine& line : MountLines(facts.mountTable)) {
        // Each later line for "/" replaces the root found before it.
        if (line.mountPoint == "/") {
            root = {"/", LabelOf(facts, Resolved(facts, line.device)), line.device, true};
            continue;
        }
        const bool network = IsNetworkShare(line);
        if (!network && !IsDisk(line))
            continue;
        if (facts.isFolder && !facts.isFolder(line.mountPoint))
            continue;
        // A share's name is no device file, so it is not resolved; it serves as both key and
        // label.
        const std::string device = network ? line.device : Resolved(facts, line.device);
        const Drive drive{line.mountPoint, network ? line.device : LabelOf(facts, device),
                          line.device};
        // A device mounted at both "/media/disk" and "/mnt" is listed once, at "/mnt". Between
        // places of equal length the first one stays.
        const auto [place, added] = byDevice.emplace(device, drive);
        if (!added && drive.root.size() < place->second.root.size())
            place->second = drive;
    }
    // The root's device may be mounted at a second place as well; it is already listed as "/".
    if (!root.device.empty())
        byDevice.erase(Resolved(facts, root.device));
    std::vector<Drive> drives{root};
    for (const auto& [device, drive] : byDevice)
        drives.push_back(drive);

    const std::vector<MountLine> fstab = MountLines(facts.fileSystemTable);
    for (const std::string& discDrive : facts.discDrives) {
        const std::string device = Resolved(facts, discDrive);
        // A drive whose disc is mounted is in the list already.
        if (byDevice.count(device) || device == Resolved(facts, root.device))
            continue;
        Drive drive{"", "", discDrive, false};
        // The first fstab line for this device tells where its disc would be mounted. The slash
        // test passes over entries without a folder, such as swap with "none". With no match the
        // root stays empty.
        for (const MountLine& line : fstab)
            if (line.mountPoint.front() == '/' && Resolved(facts, line.device) == device) {
                drive.root = line.mountPoint;
                break;
            }
        drives.push_back(drive);
    }

    std::stable_sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) {
        auto key = [](const Drive& d) {
            // false sorts before true, so "/" comes first, then drives with a folder in path
            // order, then those without one by device.
            return std::make_tuple(d.root != "/", d.root.empty(), d.root, d.device);
        };
        return key(a) < key(b);
    });
    return drives;
}

int DriveHolding(const std::vector<Drive>& drives, std::string_view path) {
    int best = -1;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const std::string& root = drives[i].root;
        // The longest matching root wins: with "/" and "/media/cd" listed, "/media/cd/a.mp3"
        // belongs to the second. Empty roots must be skipped, since Below would accept them for
        // every absolute path.
        if (!root.empty() && Below(path, root) &&
            (best < 0 || root.size() > drives[std::size_t(best)].root.size()))
            best = static_cast<int>(i);
    }
    return best;
}

bool ListSubfolders(std::string_view folder, std::vector<std::string>& names) {
    names.clear();
    std::error_code ec;
    fs::directory_iterator it(fs::path(std::string(folder)), ec);
    if (ec)
        return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // An entry whose type cannot be read is left out; its error is kept apart from ec, so it
        // does not make the whole listing fail.
        if (name.front() != '.' && it->is_directory(typeError))
            names.push_back(name);
    }
    // An error part way ends the loop and answers false, with the names read until then still in
    // names.
    return !ec;
}

} // namespace kavro
