#include "platform/native_path.h"

#include <algorithm>
#include <filesystem>
#include <optional>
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

// The path as it exists, if it does: with its backslashes as slashes (a catalogue's paths are
// written with backslashes), else as written (a Linux name may hold a backslash).
std::optional<std::string> Existing(const std::string& path, std::string& slashed) {
    slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (slashed != path && Present(slashed))
        return slashed;
    if (Present(path))
        return path;
    return std::nullopt;
}

} // namespace

std::string NativePath(std::string_view path) {
    std::string native;
    if (path.empty())
        return native;
    if (std::optional<std::string> existing = Existing(std::string(path), native))
        return std::move(*existing);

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

} // namespace kavro
