#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// Splits a command line into program and arguments, without a shell: blanks and tabs separate
// words; double or single quotes group blanks into a word up to the matching quote and are
// dropped ("" is an empty word); quoted and bare parts that touch form one word. A backslash is
// an ordinary character, so Windows paths stay whole.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Starts the external player: the Player setting split into program and arguments, and the play
// list's native path as one more argument. The player runs on its own, detached from this
// program, which neither waits for it nor reaps it. Answers whether it was started.
bool RunExternalPlayer(std::string_view player, std::string_view playListPath);

} // namespace kavro
