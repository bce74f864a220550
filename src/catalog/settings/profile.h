#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// An initialisation file with the usual profile rules: sections and keys compared without
// regard to case, values trimmed and stripped of one pair of quotes, ';' comment lines, the
// first of duplicate keys winning. Writing keeps every other line as it was.
class Profile {
public:
    // A missing or unreadable file reads as empty.
    static Profile Load(std::string_view fileName);
    static Profile Parse(std::string_view contents);

    std::string read(std::string_view section, std::string_view key) const;
    void write(std::string_view section, std::string_view key, std::string_view value);
    void remove(std::string_view section, std::string_view key); // every line of the key

    std::string text() const;
    // Replaces the file as a whole; false with the reason when it cannot be written.
    bool save(std::string_view fileName, std::string& error) const;

private:
    struct Line {
        std::string text;
        std::string end; // the line's own ending: "\r\n", "\n", "\r" or none
    };

    int findSection(std::string_view section) const;          // line index or -1
    int findKey(int sectionLine, std::string_view key) const; // line index or -1
    int sectionEnd(int sectionLine) const;                    // first line after it

    std::vector<Line> lines_;
};

} // namespace kavro
