#pragma once

#include <cstring>
#include <string_view>

namespace kavro {

// Reads a text line by line. A line ends in CR LF, LF or CR alone; the last one may have no
// ending.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text), nextLf_(find('\n', 0, text.size())) {}

    // The next line and its ending ("\r\n", "\n", "\r" or empty); false at the end.
    bool next(std::string_view& line, std::string_view& ending) {
        if (pos_ >= text_.size())
            return false;
        // The next LF is remembered, so a text with CR endings only is still read in one pass.
        if (nextLf_ < pos_)
            nextLf_ = find('\n', pos_, text_.size());
        std::size_t end = find('\r', pos_, nextLf_);
        std::size_t endingLength = 1;
        if (end == nextLf_)
            endingLength = end < text_.size() ? 1 : 0;
        else if (end + 1 == nextLf_ && nextLf_ < text_.size())
            endingLength = 2;
        line = text_.substr(pos_, end - pos_);
        ending = text_.substr(end, endingLength);
        pos_ = end + endingLength;
        return true;
    }

private:
    // The first c in [from, to), or to.
    std::size_t find(char c, std::size_t from, std::size_t to) const {
        const void* hit = from < to ? std::memchr(text_.data() + from, c, to - from) : nullptr;
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data()) : to;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t nextLf_;
};

// How much of a text read so far holds whole lines: up to its last line ending that more text
// cannot change (a CR at its very end may be the start of a CR LF).
inline std::size_t WholeLinesLength(std::string_view text) {
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    const std::size_t last = text.find_last_of("\r\n");
    return last == std::string_view::npos ? 0 : last + 1;
}

} // namespace kavro
