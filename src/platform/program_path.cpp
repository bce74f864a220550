/*
 * Reads the link Linux keeps to the running executable; failure gives an empty string.
 */
#include "platform/program_path.h"

#include <filesystem>
#include <system_error>

namespace kavro {

std::string ProgramFilePath() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

} // namespace kavro
