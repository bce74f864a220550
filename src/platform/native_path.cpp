#include "platform/native_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace kavro {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

// True when something of that name is there, a dangling symbolic link included.
bool Present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The entry of folder whose name equals name without regard to case, or name itself.
std::string MatchEntry(const fs::path& folder, const std::string& name) {
    if (Present(folder / name))
        return name;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (SameIgnoringCase(candidate, name))
            return candidate;
    }
    return name;
}

} // namespace

std::string NativePath(std::string_view path) {
    std::string native(path);
    if (native.empty() || Present(native))
        return native;
    std::replace(native.begin(), native.end(), '\\', '/');
    if (Present(native))
        return native;

    fs::path resolved = native.front() == '/' ? fs::path("/") : fs::path();
    std::size_t start = native.front() == '/' ? 1 : 0;
    while (start <= native.size()) {
        std::size_t end = native.find('/', start);
        if (end == std::string::npos)
            end = native.size();
        const std::string part = native.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            resolved /= part;
        else
            resolved /= MatchEntry(resolved, part);
        start = end + 1;
    }
    return resolved.string();
}

std::string NativeTargetPath(std::string_view path) {
    const std::string given(path);
    const std::size_t cut = given.find_last_of("/\\");
    if (given.empty() || Present(given) || cut == std::string::npos)
        return given;
    const std::string name = given.substr(cut + 1);
    const std::string folder = NativePath(cut == 0 ? given.substr(0, 1) : given.substr(0, cut));
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

} // namespace kavro
