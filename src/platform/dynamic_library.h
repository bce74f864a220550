#pragma once

#include <string>
#include <string_view>

namespace kavro {

// A loaded dynamic library; null when none. Freed only by FreeDynamicLibrary, so a handle can
// outlive whatever object recorded it, as the host's library handles do.
using LibraryHandle = void*;

// The file-system path of a library path written as on Windows: a file name "name.dll" becomes
// "libname.so", then the path goes through NativePath.
std::string NativeLibraryPath(std::string_view path);

// Loads a library by its Windows-style path. A bare name (no folder, no drive) is looked for in
// the program folder first, then along the system's library path. Null when it cannot be loaded.
LibraryHandle LoadDynamicLibrary(std::string_view path);

void FreeDynamicLibrary(LibraryHandle library);

// Address of an exported entry; null when the library lacks it.
void* DynamicLibraryEntry(LibraryHandle library, const char* name);

} // namespace kavro
