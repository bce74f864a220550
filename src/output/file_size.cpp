/*
 * Asks stat, which follows symbolic links, so a link to a regular file gives that file's size.
 */
#include "output/file_size.h"

#include "platform/native_path.h"

#include <sys/stat.h>

namespace kavro {

std::int64_t FileSizeOf(std::string_view path) {
    struct stat status {};
    if (stat(NativePath(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return status.st_size;
}

} // namespace kavro
