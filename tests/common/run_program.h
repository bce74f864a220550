#pragma once

#include <string>
#include <vector>

namespace kavro::test {

// Runs a program found on the PATH with arguments, no shell, its output into output_file and its
// errors into error_file (both discarded by default); its exit code, -1 when it could not be
// started.
int run_program(const std::vector<std::string>& arguments,
                const std::string& output_file = "/dev/null",
                const std::string& error_file = "/dev/null");

} // namespace kavro::test
