/*
 * Splits text into delimited fields, takes paths apart, checks and cuts UTF-8, and converts, pads,
 * replaces and compares text. The field functions share DelimiterSet, FieldIndex and FieldEnd: a
 * run of delimiters parts two fields just as one does, so no field found is empty, and a field
 * opened by a double quote may hold delimiters. FieldCount alone takes no notice of quotes, which
 * FirstFields has to allow for. The path functions rest on IsPathSeparator, which accepts both
 * slashes and a drive's colon, while those named Native go by "/" alone. Nothing here keeps state
 * between calls.
 */
#include "catalog/core/text.h"

#include "platform/program_path.h"

#include <algorithm>
#include <charconv>

namespace kavro {
namespace {

// A delimiter set looked up by character code, built once per call.
class DelimiterSet {
public:
    explicit DelimiterSet(std::string_view delimiters)
        : single_(delimiters.size() == 1 ? delimiters.front() : '\0'),
          isSingle_(delimiters.size() == 1) {
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        for (char c : delimiters)
            member_[static_cast<unsigned char>(c)] = true;
    }
    bool operator()(char c) const { return member_[static_cast<unsigned char>(c)]; }

    // The first delimiter at or after i, or the text's end.
    std::size_t next(std::string_view text, std::size_t i) const {
        if (isSingle_) { // the common case of one delimiter: let memchr skip ahead
            const std::size_t found = text.find(single_, i);
            return found == std::string_view::npos ? text.size() : found;
        }
        while (i < text.size() && !member_[static_cast<unsigned char>(text[i])])
            ++i;
        return i;
    }

private:
    bool member_[256] = {};
    char single_;
    bool isSingle_;
};

// The end (one past) of the field that starts at start: a field that begins with a double
// quote runs to the closing quote, then on to the next delimiter.
std::size_t FieldEnd(std::string_view text, const DelimiterSet& isDelimiter, std::size_t start) {
    // The quotes stay part of the field: in "a;b"c;d with the delimiter ";" the closing quote is
    // at 4 and the next delimiter at 6, so the field is "a;b"c. A quote that is never closed takes
    // the field to the end of the text.
    std::size_t i = start;
    if (i < text.size() && text[i] == '"') {
        ++i;
        while (i < text.size() && text[i] != '"')
            ++i;
    }
    return i < text.size() ? isDelimiter.next(text, i) : i;
}

// Index (from 0) of field n's first character, or npos.
std::size_t FieldIndex(int n, std::string_view text, const DelimiterSet& isDelimiter) {
    if (n < 1)
        return std::string_view::npos;
    std::size_t i = 0;
    int count = 0;
    // Each round skips delimiters, counts the field that begins there and jumps to its end. For
    // field 2 of ";;a;b" the first round counts "a" at 2, the second "b" at 4, and 4 is the
    // answer.
    while (i < text.size()) {
        while (i < text.size() && isDelimiter(text[i]))
            ++i;
        if (i >= text.size())
            break;
        if (++count == n)
            return i;
        i = FieldEnd(text, isDelimiter, i);
    }
    return std::string_view::npos;
}

bool IsDrivePrefix(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A colon parts a path only right after a drive letter, as in "C:name"; elsewhere it belongs to
// the name. i must be below path.size().
bool IsPathSeparator(std::string_view path, std::size_t i) {
    const char c = path[i];
    return c == '\\' || c == '/' || c == '\0' || (c == ':' && i == 1 && IsDrivePrefix(path));
}

} // namespace

std::size_t LastSeparator(std::string_view path) {
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping and an
    // empty path is never read.
    for (std::size_t i = path.size(); i-- > 0;)
        if (IsPathSeparator(path, i))
            return i;
    return std::string_view::npos;
}

std::string CutText(std::string_view text, std::size_t width) {
    return std::string(text.substr(0, width));
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        std::uint32_t min;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // i + extra is the place of the sequence's last byte, so a sequence cut off by the end of
        // the text is refused before it is read.
        if (i + extra >= n)
            return false;
        // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 further bytes.
        // C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        std::uint32_t code = c & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Refuses codes written longer than needed (C0 80 gives 0, below the 0x80 that two bytes
        // start at), codes past the Unicode range, and surrogates.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string_view CutAtCharacter(std::string_view text, std::size_t width) {
    if (text.size() <= width)
        return text;
    // text[cut] is the first byte dropped; while it continues a character, the cut moves back to
    // that character's start. For 61 C3 A9 and width 2 it moves from 2 to 1, leaving "a". Text
    // that is not valid UTF-8 is cut at width exactly, as its bytes say nothing about where
    // characters start.
    std::size_t cut = width;
    if (IsValidUtf8(text))
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
    return text.substr(0, cut);
}

int FieldCount(std::string_view text, std::string_view delimiters) {
    // Quotes do not hold a field together here: "a;b" in double quotes counts as two fields with
    // the delimiter ";", where FieldIndex sees one.
    const DelimiterSet isDelimiter(delimiters);
    int count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isDelimiter(text[i]))
            ++i;
        if (i < text.size())
            ++count;
        i = i < text.size() ? isDelimiter.next(text, i) : i;
    }
    return count;
}

int FieldStart(int n, std::string_view text, std::string_view delimiters) {
    const std::size_t i = FieldIndex(n, text, DelimiterSet(delimiters));
    // Counted from 1, which leaves 0 to mean that there is no such field.
    return i == std::string_view::npos ? 0 : static_cast<int>(i + 1);
}

std::string FieldText(int n, std::string_view text, std::string_view delimiters) {
    const DelimiterSet isDelimiter(delimiters);
    const std::size_t start = FieldIndex(n, text, isDelimiter);
    if (start == std::string_view::npos)
        return {};
    return CutText(text.substr(start, FieldEnd(text, isDelimiter, start) - start));
}

std::string FieldsFrom(int n, std::string_view text, std::string_view delimiters) {
    const std::size_t start = FieldIndex(n, text, DelimiterSet(delimiters));
    return start == std::string_view::npos ? std::string() : CutText(text.substr(start));
}

int FirstFields(std::string_view text, std::string_view delimiters,
                std::span<std::string_view> out) {
    const DelimiterSet isDelimiter(delimiters);
    std::size_t i = 0;
    int found = 0;
    bool quoted = false;
    // When the text runs out, i stays at its end and the remaining entries of out become empty
    // views. The views point into text and last only as long as it does.
    for (std::string_view& field : out) {
        while (i < text.size() && isDelimiter(text[i]))
            ++i;
        const std::size_t end = i < text.size() ? FieldEnd(text, isDelimiter, i) : i;
        field = text.substr(i, end - i);
        found += end > i;
        // Must come before i moves on, as text[i] is still the field's first character. One quoted
        // field makes the answer a fresh count of the whole text: for "a;b";c out receives two
        // fields, but the answer is 3.
        quoted = quoted || (end > i && text[i] == '"');
        i = end;
    }
    // Until a field begins with a quote, the fields found are those FieldCount counts.
    return quoted ? FieldCount(text, delimiters) : found + FieldCount(text.substr(i), delimiters);
}

std::string NameOfPath(std::string_view path) {
    const std::size_t i = LastSeparator(path);
    const std::size_t from = i == std::string_view::npos ? 0 : i + 1;
    return CutText(path.substr(from), 64);
}

// Paths are never cut: a cut path names another file or folder.
std::string FolderOfPath(std::string_view path) {
    // The separator is dropped unless the folder would change its meaning without it: "/a" gives
    // "/", "C:a" gives "C:" and "C:\a" gives "C:\", while "C:\a\b" gives "C:\a".
    const std::size_t i = LastSeparator(path);
    if (i == std::string_view::npos)
        return {};
    if (i == 0)
        return std::string(path.substr(0, 1));
    if (path[i] == ':')
        return std::string(path.substr(0, i + 1));
    if (path[i - 1] == ':' && IsPathSeparator(path, i - 1))
        return std::string(path.substr(0, i + 1));
    return std::string(path.substr(0, i));
}

std::string WithSlash(std::string_view path) {
    // An empty path stays empty, since a separator added to it would name the root folder.
    if (path.empty() || IsPathSeparator(path, path.size() - 1))
        return std::string(path);
    // A path written with slashes only is a native one: keep it native.
    const bool slashesOnly =
        path.find('/') != std::string_view::npos && path.find('\\') == std::string_view::npos;
    std::string result(path);
    result += slashesOnly ? '/' : '\\';
    return result;
}

std::string FolderWithSlash(std::string_view path) {
    return WithSlash(FolderOfPath(path));
}

std::string ProgramFolder() {
    return FolderWithSlash(ProgramFilePath());
}

std::string NativeFolderWithSlash(std::string_view path) {
    // A backslash is an ordinary character of a native name, so LastSeparator would not do here.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string NativeNameOf(std::string_view path) {
    return std::string(path.substr(path.rfind('/') + 1)); // npos + 1 is 0
}

std::string ShownPath(std::string_view stored) {
    std::string shown(stored);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

bool FindExtension(std::string_view name, std::size_t& dot) {
    const std::size_t i = name.rfind('.');
    if (i == std::string_view::npos)
        return false;
    const std::string_view after = name.substr(i + 1, 64);
    if (after.find_first_of("\\/") != std::string_view::npos)
        return false;
    // dot receives the place after the dot, 5 for "SONG.MP3", and is left alone when the answer is
    // no. For a name that ends in a dot it equals the name's length, which substr still accepts.
    dot = i + 1;
    return true;
}

std::string ExtensionOf(std::string_view name) {
    std::size_t dot = 0;
    if (!FindExtension(name, dot))
        return {};
    // At most three characters are kept, so "a.jpeg" gives "jpe".
    return std::string(name.substr(dot, 3));
}

std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Steps over the CR of a CR LF so that the pair becomes one blank, not two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        line += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    }
    return line;
}

std::string_view TrimView(std::string_view text) {
    // Without the cast, bytes above 127 would be negative where char is signed and be trimmed as
    // blanks.
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    std::size_t start = 0;
    while (start < end && isBlank(text[start]))
        ++start;
    return text.substr(start, end - start);
}

std::string TrimText(std::string_view text) {
    return CutText(TrimView(text));
}

std::string PadWith(std::string_view text, char fill, std::size_t width) {
    // width is a minimum here: a text already that long gets no fill and is not shortened to it.
    std::string result(text);
    if (result.size() < width)
        result.append(width - result.size(), fill);
    return CutText(result);
}

std::string PadText(std::string_view text, std::size_t width) {
    return PadWith(text, ' ', width);
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = UpperChar(c);
    return upper;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = LowerChar(c);
    return lower;
}

std::string UpperText(std::string_view text) {
    return UpperCase(text.substr(0, MaxText));
}

std::int16_t LargerOf(std::int16_t a, std::int16_t b) {
    return a > b ? a : b;
}

std::string NumberText(std::int32_t n) {
    return std::to_string(n);
}

std::string ZeroNumber(std::int32_t n, int width) {
    // The number right-aligned in width characters, the blanks in front turned into zeros.
    char digits[16];
    // A 32-bit number takes at most 11 characters with its sign, so it fits in digits. One wider
    // than the field is kept whole: 123 in width 2 stays "123", while 7 becomes "07".
    const std::size_t length =
        static_cast<std::size_t>(std::to_chars(digits, digits + 16, n).ptr - digits);
    const std::size_t field = static_cast<std::size_t>(std::clamp(width, 0, 20));
    std::string result(field > length ? field - length : 0, '0');
    result.append(digits, length);
    return result;
}

std::int32_t TextNumber(std::string_view text) {
    // Only blanks in front are skipped; any other stray character, even a blank at the end, makes
    // the result 0, which callers cannot tell from a real zero.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i >= text.size())
        return 0;
    if (text[i] == '$') {
        std::uint64_t value = 0;
        if (++i >= text.size())
            return 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else
                return 0;
            value = value * 16 + static_cast<unsigned>(digit);
            if (value > 0xFFFFFFFFu)
                return 0;
        }
        // Hexadecimal values fill all 32 bits and wrap to negative ones: "$1F" is 31, "$FFFFFFFF"
        // is -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    bool negative = false;
    if (text[i] == '-' || text[i] == '+')
        negative = text[i++] == '-';
    if (i >= text.size())
        return 0;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
        // One more than the largest positive value passes, because its negative is the smallest
        // 32-bit number; without a minus sign it is refused further down. Testing at each digit
        // also keeps value from overflowing.
        if (value > 2147483648LL)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return 0;
    return static_cast<std::int32_t>(value);
}

int ReplaceText(std::string& text, std::string_view find, std::string_view replacement) {
    if (find.empty())
        return 0;
    int count = 0;
    std::size_t p = text.find(find);
    while (p != std::string::npos) {
        text.replace(p, find.size(), replacement);
        if (text.size() > MaxText)
            text.resize(MaxText);
        ++count;
        // Searches from the front again, as the inserted text may itself form a match. Replacing
        // "a" by "aa" in "ab" gives "aab" with a match at 0, below 0 + 2, so the loop ends after
        // one replacement where it would otherwise go on for ever.
        const std::size_t q = text.find(find);
        // Stop when the next occurrence begins inside or before the text just inserted.
        if (q == std::string::npos || q < p + replacement.size())
            break;
        p = q;
    }
    return count;
}

int CompareText(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes above 127 come after ASCII whether or not char is signed.
        const auto x = static_cast<unsigned char>(LowerChar(a[i]));
        const auto y = static_cast<unsigned char>(LowerChar(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With the shared part equal the shorter text comes first: "Help" before "Help me".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace kavro
