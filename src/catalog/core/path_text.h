#pragma once

#include "catalog/core/heap_text.h"

#include <string>
#include <string_view>

namespace kavro {

// A path below a source root, held as its folder (up to its last separator) and the name in it,
// each a HeapText: the tracks of one folder, read one after another, hold the folder once.
class PathText {
public:
    static constexpr std::size_t MaxLength = HeapText::MaxLength;

    PathText() = default;
    // Keeps the first 255 characters, sharing the folder and name of neighbour, when given,
    // where they are equal.
    explicit PathText(std::string_view path, const PathText* neighbour = nullptr);

    std::string str() const;
    void appendTo(std::string& out) const;
    std::size_t size() const { return folder_.view().size() + name_.view().size(); }
    bool empty() const { return folder_.empty() && name_.empty(); }

private:
    HeapText folder_;
    HeapText name_;
};

} // namespace kavro
