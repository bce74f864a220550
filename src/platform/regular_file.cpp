/*
 * Resolves the name, then follows links with stat; a null character is refused because stat would
 * stop there.
 */
#include "platform/regular_file.h"

#include "platform/native_path.h"

#include <sys/stat.h>

namespace kavro {

bool RegularFilePresent(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return false;
    struct stat info {};
    return ::stat(NativePath(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace kavro
