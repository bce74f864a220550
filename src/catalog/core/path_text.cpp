/*
 * Splits a path after its last separator and takes over a neighbour's folder or name where it is
 * equal. The folder keeps its separator, so joining the two parts is plain appending.
 */
#include "catalog/core/path_text.h"

#include "catalog/core/text.h"

namespace kavro {
namespace {

struct Parts {
    std::string_view folder;
    std::string_view name;
};

Parts Split(std::string_view path) {
    // Cut before the split, so the separator is looked for only in what is kept. With / as
    // separator, a/b/c gives a/b/ and c; a path without one has an empty folder.
    path = path.substr(0, PathText::MaxLength);
    const std::size_t separator = LastSeparator(path);
    const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    return {path.substr(0, nameStart), path.substr(nameStart)};
}

HeapText Shared(std::string_view text, const HeapText* neighbour) {
    return neighbour && neighbour->view() == text ? *neighbour : HeapText(text);
}

} // namespace

PathText::PathText(std::string_view path, const PathText* neighbour) {
    const Parts parts = Split(path);
    folder_ = Shared(parts.folder, neighbour ? &neighbour->folder_ : nullptr);
    name_ = Shared(parts.name, neighbour ? &neighbour->name_ : nullptr);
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
