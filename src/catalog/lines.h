#pragma once

#include <string_view>

namespace kavro {

// Reads the line of text that starts at pos and moves pos past it. A line ends in CR LF, LF
// or CR alone; the last one may have no ending. Answers false once pos is at the end.
inline bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line,
                     std::string_view& ending) {
    if (pos >= text.size())
        return false;
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    line = text.substr(pos, end - pos);
    std::size_t endingLength = 0;
    if (end < text.size())
        endingLength = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
    ending = text.substr(end, endingLength);
    pos = end + endingLength;
    return true;
}

} // namespace kavro
