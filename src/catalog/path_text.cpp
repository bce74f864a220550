/*
 * Keeps a path as two texts, folder and name, so that neighbouring paths can share either one.
 * Joining the two gives the path back, as the folder keeps its closing separator.
 */
#include "catalog/path_text.h"

namespace kavro {
namespace {

struct Parts {
    std::string_view folder;
    std::string_view name;
};

Parts Split(std::string_view path) {
    path = path.substr(0, PathText::MaxLength);
    std::size_t nameStart = path.size();
    // Stops just after the last separator of either kind: "D:\A\B.MP3" gives "D:\A\" and "B.MP3".
    // Without a separator the folder is empty.
    while (nameStart > 0 && path[nameStart - 1] != '\\' && path[nameStart - 1] != '/')
        --nameStart;
    return {path.substr(0, nameStart), path.substr(nameStart)};
}

HeapText Shared(std::string_view text, const HeapText& neighbour) {
    // Copying the neighbour shares its allocation; only a differing text takes a new one.
    return neighbour.view() == text ? neighbour : HeapText(text);
}

} // namespace

PathText::PathText(std::string_view path) {
    const Parts parts = Split(path);
    folder_ = HeapText(parts.folder);
    name_ = HeapText(parts.name);
}

PathText::PathText(std::string_view path, const PathText& neighbour) {
    const Parts parts = Split(path);
    folder_ = Shared(parts.folder, neighbour.folder_);
    name_ = Shared(parts.name, neighbour.name_);
}

std::string PathText::str() const {
    std::string path;
    appendTo(path);
    return path;
}

void PathText::appendTo(std::string& out) const {
    const std::string_view folder = folder_.view();
    const std::string_view name = name_.view();
    out.append(folder.data(), folder.size());
    out.append(name.data(), name.size());
}

} // namespace kavro
