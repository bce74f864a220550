#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kavro {

// Texts are counted texts of 8-bit characters; helpers that build a text cut it at 255.
inline constexpr std::size_t MaxText = 255;

std::string CutText(std::string_view text, std::size_t width = MaxText);

// Whether a text reads as UTF-8; the others are taken as the old platform's Windows-1252.
bool IsValidUtf8(std::string_view text);
// The first width bytes of a text, fewer where they would end inside a UTF-8 character of a
// text that reads as UTF-8.
std::string_view CutAtCharacter(std::string_view text, std::size_t width);

// Fields of a text at a set of delimiter characters; n counts from 1. A run of delimiters is
// one separator; a field that begins with a double quote runs to the closing quote.
int FieldCount(std::string_view text, std::string_view delimiters);
int FieldStart(int n, std::string_view text, std::string_view delimiters); // 0 when none
std::string FieldText(int n, std::string_view text, std::string_view delimiters);
std::string FieldsFrom(int n, std::string_view text, std::string_view delimiters);
// Fields 1 to out.size(), uncut, as FieldText finds them (missing ones empty), in one pass
// that also answers FieldCount of the whole text.
int FirstFields(std::string_view text, std::string_view delimiters,
                std::span<std::string_view> out);

// Paths. Separators are the backslash, the colon and NUL; on Linux also the slash, and the
// colon only in the drive position. Paths are never cut; names are (NameOfPath).
std::size_t LastSeparator(std::string_view path); // npos when there is none
std::string NameOfPath(std::string_view path);    // at most 64 characters
std::string FolderOfPath(std::string_view path);
std::string WithSlash(std::string_view path);
std::string FolderWithSlash(std::string_view path);
std::string ProgramFolder();
// Native paths (from a file dialog, the command line, a folder listing): the slash is their
// only separator, a backslash being a character of a name.
std::string NativeFolderWithSlash(std::string_view path); // up to its last slash; "" when none
std::string NativeNameOf(std::string_view path);          // after its last slash, uncut
// A stored path as it is shown to the user on Linux: its backslashes as slashes.
std::string ShownPath(std::string_view stored);
bool FindExtension(std::string_view name, std::size_t& dot); // dot counts from 1
std::string ExtensionOf(std::string_view name);

// The text of a one-line field: each line break (CR LF, CR or LF) becomes one blank, so that
// a pasted text can never add a line to a file.
std::string OneLine(std::string_view text);

std::string TrimText(std::string_view text);
std::string_view TrimView(std::string_view text); // TrimText without the copy or the cut
std::string PadWith(std::string_view text, char fill, std::size_t width);
std::string PadText(std::string_view text, std::size_t width);
// Letter case is that of A to Z only, as the catalogue's 8-bit texts have no other.
inline char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char LowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string UpperCase(std::string_view text); // uncut
std::string LowerCase(std::string_view text); // uncut
std::string UpperText(std::string_view text); // UpperCase cut at 255
std::int16_t LargerOf(std::int16_t a, std::int16_t b);

std::string NumberText(std::int32_t n);
std::string ZeroNumber(std::int32_t n, int width);
std::int32_t TextNumber(std::string_view text);

// Replaces in place; answers the number of replacements.
int ReplaceText(std::string& text, std::string_view find, std::string_view replacement);

// Case-insensitive comparison of the catalogue's sorted lists (letters a to z folded).
int CompareText(std::string_view a, std::string_view b);

} // namespace kavro
