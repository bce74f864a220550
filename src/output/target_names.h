#pragma once

#include <string>
#include <vector>

namespace kavro {

class TSong;

// The bare name each selection row's file gets in a folder of copies (the copy target, its
// batch line and its HD play list line): the file's own name, except that a different file
// whose name is already taken by an earlier row, letter case aside, gets " (2)", " (3)" ...
// before its extension. Rows of one file (same CD ID and path) share a name. The names depend
// on the selection alone, so every run into a folder names its files alike.
std::vector<std::string> TargetNames(const std::vector<TSong*>& selection);

} // namespace kavro
