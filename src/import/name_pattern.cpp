/*
 * Reads artist, album and track out of a text by a user's format. NamePattern turns the format
 * into a pattern of %1 to %3 and separators, and ApplyNamePattern walks pattern and text side by
 * side, adding each part to its field.
 */
#include "import/name_pattern.h"

#include "catalog/core/text.h"

namespace kavro {
namespace {

std::string* FieldOf(char token, PatternNames& names) {
    switch (token) {
    case '1':
        return &names.artist;
    case '2':
        return &names.album;
    case '3':
        return &names.track;
    default:
        return nullptr;
    }
}

// The first position from `from` on where text holds the separator, or the text's end.
std::size_t FindSeparator(std::string_view text, std::size_t from, char separator) {
    // Just the text is upper-cased here; the separator must be so already, as NamePattern leaves
    // it.
    while (from < text.size() && UpperChar(text[from]) != separator)
        ++from;
    return from;
}

} // namespace

std::string NamePattern(std::string_view format) {
    std::string pattern(format);
    for (char& c : pattern)
        c = UpperChar(c);
    ReplaceText(pattern, "ARTIST", "%1");
    ReplaceText(pattern, "ALBUM", "%2");
    ReplaceText(pattern, "TRACK", "%3");
    return pattern;
}

void ApplyNamePattern(std::string_view pattern, std::string_view text, PatternNames& names) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < pattern.size() && j < text.size()) {
        if (pattern[i] != '%') {
            // A separator the text lacks moves j to the end, which stops the loop and leaves later
            // fields untouched.
            j = FindSeparator(text, j, pattern[i]);
            if (j < text.size())
                ++j;
            ++i;
            continue;
        }
        const char token = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        i += 2;
        std::string* field = FieldOf(token, names);
        if (!field)
            continue;
        if (!field->empty())
            *field += ' ';
        // For "%1-%2-%3" and "U2-Pop-Discotheque" the parts are 0 to 2, 3 to 6 and 7 to 17.
        const std::size_t end =
            i >= pattern.size() ? text.size() : FindSeparator(text, j, pattern[i]);
        const std::string_view part = TrimView(text.substr(j, end - j));
        field->append(part.data(), part.size());
        j = end;
    }
}

} // namespace kavro
