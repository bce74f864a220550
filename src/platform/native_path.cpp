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

// The entry of folder whose name equals name without regard to case, or name itself.
std::string MatchEntry(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec))
        return name;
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
    std::replace(native.begin(), native.end(), '\\', '/');
    std::error_code ec;
    if (native.empty() || fs::exists(native, ec))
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

} // namespace kavro
