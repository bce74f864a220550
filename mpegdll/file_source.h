// A file presented to libmpg123 as a replaced reader that reads in large blocks: libmpg123's own
// reader asks the system for every frame header and body, which costs thousands of calls per
// file when a file is measured.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <sys/types.h>

namespace kavro::mpegdll {

class FileSource {
public:
    // Fails with the input error when the file cannot be opened or is not a regular file.
    explicit FileSource(const std::string& path);
    ~FileSource();
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // libmpg123's reader interface; the handle is the FileSource.
    static ssize_t read(void* self, void* buffer, size_t count);
    static off_t lseek(void* self, off_t offset, int whence);

private:
    static constexpr size_t block_size = 256 * 1024;

    int fd_ = -1;
    off_t size_ = 0;
    off_t position_ = 0;     // where the next read starts
    off_t block_start_ = 0;  // file offset of block_[0]
    size_t block_bytes_ = 0; // valid bytes in block_
    std::unique_ptr<unsigned char[]> block_;
};

} // namespace kavro::mpegdll
