#pragma once

#include <string>
#include <vector>

namespace kavro {

// Starts a program with its arguments, without a shell. The program (the first word) is an
// internal path when it holds a separator, otherwise a name looked up in PATH as execvp
// does; the arguments are passed as they are. The program runs on its own, detached from
// this one, which neither waits for it nor reaps it. Answers whether it was started.
bool StartDetachedProgram(std::vector<std::string> words);

// How many processors this process may run on (its affinity), at least 1.
int UsableProcessors();

} // namespace kavro
