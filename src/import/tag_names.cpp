#include "import/tag_names.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>

namespace kavro {
namespace {

std::string Plain(const TagLib::String& text) {
    std::string plain = text.to8Bit(true);
    std::replace_if(
        plain.begin(), plain.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
        ' ');
    return plain;
}

} // namespace

PatternNames ReadTagNames(const std::string& file) {
    const TagLib::FileRef ref(file.c_str(), false);
    if (ref.isNull() || !ref.tag())
        return {};
    const TagLib::Tag& tag = *ref.tag();
    return {Plain(tag.artist()), Plain(tag.album()), Plain(tag.title())};
}

} // namespace kavro
