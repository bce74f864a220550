/*
 * Builds the program's configuration and state folder names from the environment, and answers what
 * may be written or created on disk. The folder names are only text: nothing here checks or
 * creates them until MakeFolders is called with one. No state is kept between calls, so a changed
 * variable or folder shows at the next call.
 */
#include "platform/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro {
namespace {

std::string HomeFolder() {
    // An empty or relative HOME is passed over for the password database, and an empty result
    // means that neither gave a folder.
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return {};
}

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// The program's folder below a base directory of the XDG rules: the variable's folder, or the
// default below the home folder.
std::string ProgramFolderBelow(const char* variable, const char* belowHome) {
    // Relative values are invalid by the base directory rules and are ignored.
    const char* value = std::getenv(variable);
    // With the variable at /data this gives /data/kavro/; unset, with home /home/u and .config, it
    // gives /home/u/.config/kavro/.
    const std::string base =
        value && *value == '/' ? std::string(value) : WithTrailingSlash(HomeFolder()) + belowHome;
    return WithTrailingSlash(base) + "kavro/";
}

} // namespace

std::string UserConfigurationFolder() {
    return ProgramFolderBelow("XDG_CONFIG_HOME", ".config");
}

std::string UserStateFolder() {
    return ProgramFolderBelow("XDG_STATE_HOME", ".local/state");
}

bool CanReplaceFile(std::string_view name) {
    const std::filesystem::path file{std::string(name)};
    std::error_code ec;
    // A link is replaced where it points.
    const bool present = std::filesystem::exists(file, ec);
    const std::filesystem::path target = present ? std::filesystem::canonical(file, ec) : file;
    // A file that is merely absent sets no error; one whose state or link target cannot be
    // resolved counts as not replaceable.
    if (ec)
        return false;
    if (present && ::access(target.c_str(), W_OK) != 0)
        return false;
    std::filesystem::path folder = target.parent_path();
    // A bare file name has no parent part and lies in the current folder.
    if (folder.empty())
        folder = ".";
    return ::access(folder.c_str(), W_OK) == 0;
}

bool MakeFolders(std::string_view folder, std::string& error) {
    std::string path(folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return true;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        error = std::strerror(ENOTDIR);
        return false;
    }
    // Parents come first: /a/b recurses to /a, where the slash at 0 ends the climb.
    if (const std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0)
        if (!MakeFolders(path.substr(0, slash), error))
            return false;
    // Another process may have made the folder since the stat above, which is no failure.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

std::string CurrentFolder() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    return ec ? std::string() : folder.string();
}

} // namespace kavro
