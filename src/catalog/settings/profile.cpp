/*
 * Holds an INI file as a list of lines, each with its own ending, so that a file read and saved
 * keeps whatever was not changed. Reading and writing both go through findSection and findKey,
 * which scan the lines afresh on each call, so no index has to follow edits. Where a section or a
 * key occurs twice, the first one counts.
 */
#include "catalog/settings/profile.h"

#include "catalog/core/lines.h"
#include "catalog/core/text.h"
#include "platform/files.h"

namespace kavro {
namespace {

constexpr std::string_view NewLine = "\r\n";

std::string_view Blankless(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The section name of a "[name]" line, or no name at all.
bool SectionName(std::string_view line, std::string_view& name) {
    line = Blankless(line);
    if (line.size() < 2 || line.front() != '[')
        return false;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return false;
    // Text after the closing bracket is ignored, so "[ A ] x" names section "A".
    name = Blankless(line.substr(1, close - 1));
    return true;
}

bool Quoted(std::string_view value) {
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
           value.back() == value.front();
}

// Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c". Comment lines,
// section lines and lines with no key answer false. One pair of matching quotes is taken off the
// value.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
    const std::string_view trimmed = Blankless(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[')
        return false;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    key = Blankless(line.substr(0, equals));
    value = Blankless(line.substr(equals + 1));
    if (Quoted(value))
        value = value.substr(1, value.size() - 2);
    return !key.empty();
}

// A value as its line holds it, so that reading gives it back: one that reading would change
// (blanks at an end, or quotes at both ends, as a program path with a blank has) goes in a pair
// of quotes of its own, which reading removes.
std::string LineValue(std::string_view value) {
    // Examples: the value "x y" is written bare, but " x" gets quotes to keep its blank. A value
    // already in quotes gets a second pair, since reading removes just one.
    if (Blankless(value).size() == value.size() && !Quoted(value))
        return std::string(value);
    return '"' + std::string(value) + '"';
}

bool Same(std::string_view a, std::string_view b) {
    return CompareText(a, b) == 0;
}

} // namespace

Profile Profile::Load(std::string_view fileName) {
    std::string contents;
    // A file that cannot be read gives an empty profile, the same as an empty file, so each read
    // from it answers an empty text.
    if (!ReadWholeFile(fileName, contents))
        return Profile();
    return Parse(contents);
}

Profile Profile::Parse(std::string_view contents) {
    Profile profile;
    LineReader lines(contents);
    std::string_view text, ending;
    // The views point into contents, which in Load ends with the call, so each line is copied.
    while (lines.next(text, ending))
        profile.lines_.push_back({std::string(text), std::string(ending)});
    return profile;
}

int Profile::findSection(std::string_view section) const {
    std::string_view name;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (SectionName(lines_[i].text, name) && Same(name, Blankless(section)))
            return static_cast<int>(i);
    return -1;
}

// The line after the section's last one: the next section's header, or the number of lines. It is
// also the place where a new key can go.
int Profile::sectionEnd(int sectionLine) const {
    std::string_view name;
    int i = sectionLine + 1;
    while (i < static_cast<int>(lines_.size()) && !SectionName(lines_[std::size_t(i)].text, name))
        ++i;
    return i;
}

int Profile::findKey(int sectionLine, std::string_view key) const {
    std::string_view name, value;
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i)
        if (KeyValue(lines_[std::size_t(i)].text, name, value) && Same(name, Blankless(key)))
            return i;
    return -1;
}

std::string Profile::read(std::string_view section, std::string_view key) const {
    const int sectionLine = findSection(section);
    // A missing section, a missing key and an empty value all read as an empty text.
    if (sectionLine < 0)
        return {};
    const int line = findKey(sectionLine, key);
    if (line < 0)
        return {};
    std::string_view name, value;
    KeyValue(lines_[std::size_t(line)].text, name, value);
    return std::string(value);
}

void Profile::write(std::string_view section, std::string_view key, std::string_view value) {
    const std::string entry = std::string(Blankless(key)) + "=" + LineValue(value);
    int sectionLine = findSection(section);
    // A new section goes at the end of the file. If the last line has no ending it gets one first,
    // or the header would be joined to it.
    if (sectionLine < 0) {
        if (!lines_.empty() && lines_.back().end.empty())
            lines_.back().end = NewLine;
        lines_.push_back({"[" + std::string(Blankless(section)) + "]", std::string(NewLine)});
        lines_.push_back({entry, std::string(NewLine)});
        return;
    }
    const int line = findKey(sectionLine, key);
    if (line >= 0) {
        // Only the text is replaced; the line keeps its place and its ending.
        lines_[std::size_t(line)].text = entry;
        return;
    }
    // After the section's last non-blank line, so blank lines between sections stay put.
    int insertAt = sectionEnd(sectionLine);
    // Stops at the header at the latest, so an entry for an empty section lands directly below it.
    while (insertAt - 1 > sectionLine && Blankless(lines_[std::size_t(insertAt - 1)].text).empty())
        --insertAt;
    // This reference is used only before the insert, which may move the lines and leave it
    // dangling.
    Line& before = lines_[std::size_t(insertAt - 1)];
    if (before.end.empty())
        before.end = NewLine;
    lines_.insert(lines_.begin() + insertAt, Line{entry, std::string(NewLine)});
}

void Profile::remove(std::string_view section, std::string_view key) {
    const int sectionLine = findSection(section);
    if (sectionLine < 0)
        return;
    // Every line of the key: a later one would be read once the first is gone.
    for (int line = findKey(sectionLine, key); line >= 0; line = findKey(sectionLine, key))
        lines_.erase(lines_.begin() + line);
}

// Puts the lines back together with the endings they were read with, so CR LF and LF can stay
// mixed in one file.
std::string Profile::text() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.end;
    }
    return out;
}

bool Profile::save(std::string_view fileName, std::string& error) const {
    return ReplaceFile(fileName, text(), error);
}

} // namespace kavro
