/*
 * Loads shared libraries with dlopen from paths written the Windows way. LoadDynamicLibrary adapts
 * the file name, chooses where to look, and returns a handle that DynamicLibraryEntry and
 * FreeDynamicLibrary take; both accept null. No state is kept here, so callers must hold on to the
 * handle.
 */
#include "platform/dynamic_library.h"

#include "platform/native_path.h"
#include "platform/program_path.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kavro {

namespace {

bool EndsWithDll(std::string_view name) {
    constexpr std::string_view dll = ".dll";
    // A bare ".dll" does not count, since no name would be left to put after "lib".
    if (name.size() <= dll.size())
        return false;
    return std::equal(dll.begin(), dll.end(), name.end() - dll.size(), [](char a, char b) {
        return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
    });
}

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':';
}

// "name.dll" in the last component becomes "libname.so"; nothing else changes.
std::string PlatformFileName(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    // "C:foo.dll" has no slash, so the name starts after the colon and the result is
    // "C:libfoo.so".
    const std::size_t start = slash != std::string_view::npos ? slash + 1 : HasDrive(path) ? 2 : 0;
    const std::string_view name = path.substr(start);
    if (!EndsWithDll(name))
        return std::string(path);
    return std::string(path.substr(0, start)) + "lib" +
           std::string(name.substr(0, name.size() - 4)) + ".so";
}

// dlopen searches the system's path for a name without a slash, so every file we mean is
// given as an absolute path.
LibraryHandle OpenFile(const std::string& file) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(file, ec);
    if (ec)
        return nullptr;
    // RTLD_NOW makes an unresolved function fail the load here, not at its first call.
    return dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
}

} // namespace

std::string NativeLibraryPath(std::string_view path) {
    return NativePath(PlatformFileName(path));
}

LibraryHandle LoadDynamicLibrary(std::string_view path) {
    if (path.empty())
        return nullptr;
    if (!HasDrive(path) && path.find_first_of("\\/") == std::string_view::npos) {
        const std::string name = PlatformFileName(path);
        const std::string folder = std::filesystem::path(ProgramFilePath()).parent_path().string();
        const std::string beside = NativePath(folder + '/' + name);
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside, ec))
            return OpenFile(beside);
        // OpenFile would make the name absolute and so prevent the system search.
        return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    return OpenFile(NativeLibraryPath(path));
}

void FreeDynamicLibrary(LibraryHandle library) {
    if (library)
        dlclose(library);
}

void* DynamicLibraryEntry(LibraryHandle library, const char* name) {
    // dlsym would take null as RTLD_DEFAULT and search the libraries already loaded globally.
    return library ? dlsym(library, name) : nullptr;
}

} // namespace kavro
