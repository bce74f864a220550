#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kavro {

// All names here are native paths, used exactly as given: a backslash is a character of a
// name. A stored path (a track's path below a source path) becomes one through NativePath
// first. A name with a NUL character inside names no file.

// True when a file of that name exists; a folder does not count.
bool FilePresent(std::string_view name);

// The length in bytes of the regular file of that name, or -1 when there is none (folders,
// devices and pipes count as none). 64 bits: files of 2 GiB and more stay right.
std::int64_t FileSizeOf(std::string_view name);

// What tells one state of a file from another: the file itself, its size and its last change.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1; // as FileSizeOf gives it: -1 for anything but a regular file
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of whatever is there by that name, a folder included; none when nothing is.
std::optional<FileStamp> StampOf(std::string_view name);

// The longest path, in bytes, that the system takes for a file.
std::size_t MaxPathLength();

// A descriptor of the regular file of that name, open for reading only, for a library that
// reads through descriptors; -1 when there is no regular file of that name. Opening never waits
// on a pipe or a device. Close it with CloseDescriptor unless the library took it over.
int OpenRegularFile(std::string_view name);
void CloseDescriptor(int fd);

// A regular file read from its start in blocks, so that a large file is never held whole.
// Devices, pipes and folders are never opened for reading, so none can block or flood us.
class FileBlocks {
public:
    static constexpr std::size_t BlockSize = 1 << 20;

    FileBlocks() = default;
    ~FileBlocks();
    FileBlocks(const FileBlocks&) = delete;
    FileBlocks& operator=(const FileBlocks&) = delete;

    // False when there is no regular file of that name or it cannot be opened.
    bool open(std::string_view name);
    // Appends the next block of the file to text; false at its end or when it cannot be read.
    bool readMore(std::string& text);
    bool failed() const { return error_ != 0; }
    int error() const { return error_; } // the errno of the failed read, 0 when none
    // The size the file had when it was opened.
    std::size_t size() const { return size_; }

private:
    int fd_ = -1;
    int error_ = 0;
    std::size_t size_ = 0;
};

// Reads a whole regular file as FileBlocks does; false when there is none of that name or it
// cannot be read.
bool ReadWholeFile(std::string_view name, std::string& contents);

// What a name holds for a file about to be written there: nothing, a regular file of some
// size, or something else (a folder, a device, a pipe, a dangling link, or a link that a save
// would not follow).
struct TargetFile {
    enum Kind { None, File, Other };
    Kind kind = None;
    std::int64_t size = 0;
};

TargetFile InspectTarget(std::string_view name);

// Writes contents into a temporary file beside name and puts it in place of name only when
// every byte is on disk, so a failed write never leaves a damaged file. A symbolic link is
// followed (the file it names is replaced and the link stays) where the system would follow
// it: in a sticky folder that everyone may write, such as /tmp, only a link of the user's own
// or of the folder's owner is, and any other link is replaced itself, so a link planted there
// never redirects the save. Temporary files left by a save that never finished are removed
// first. On failure answers false with the reason in error.
bool ReplaceFile(std::string_view name, std::string_view contents, std::string& error);

// Removes from a folder the temporary files of our saves that never finished (a save killed
// mid-way): those of our temporary names that no save holds locked.
void RemoveStaleTemporaryFiles(const std::string& folder);

// Creates a new temporary file in a native folder, open for writing and locked, after
// removing the temporary files of writes that never finished; -1 with errno set when it
// cannot. Keep it open until it has been renamed into place (or removed): the lock tells
// later writers that it is still in use.
int CreateTemporaryFile(const std::string& folder, std::string& name);

// Writes all of contents to an open file, however many writes that takes; false on an error.
bool WriteAll(int fd, std::string_view contents);

// Writes one block of a file's contents; false when it could not be written (errno tells why).
using WriteBlock = std::function<bool(std::string_view block)>;

// Whether a replaced file is on the disk before the call returns. A file that can be made
// again (a conversion's output) may skip the wait; the rename still shows either the old
// file or the whole new one, never a partial one, while the system runs.
enum class FileSync { Durable, WhenTheSystemWrites };

// ReplaceFile for contents made while they are written: write hands each block to its
// argument, in order, and answers false when one could not be written.
bool ReplaceFileBy(std::string_view name, const std::function<bool(const WriteBlock&)>& write,
                   std::string& error, FileSync sync = FileSync::Durable);

// ReplaceFileBy for contents that begin with a header known only once the rest is written (the
// sizes of what follows): write puts what comes after the first headerSize bytes, then header
// gives those bytes, exactly headerSize of them.
bool ReplaceFileWithHeader(std::string_view name, std::size_t headerSize,
                           const std::function<bool(const WriteBlock&)>& write,
                           const std::function<std::string()>& header, std::string& error,
                           FileSync sync = FileSync::Durable);

// Lets everyone who may read the file run it, as chmod +x does under the usual umask; false
// when its mode cannot be changed.
bool MakeExecutable(std::string_view name);

} // namespace kavro
