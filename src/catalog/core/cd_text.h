#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavro {

// A CD ID of at most 20 bytes, cut at a character where it reads as UTF-8. Many tracks share one
// CD, so each distinct ID is kept once and a track holds only its number. IDs may be assigned on a
// few threads at once, and read on a few threads at once while none is assigned.
class CdText {
public:
    static constexpr std::size_t MaxLength = 20;

    CdText() = default;
    void assign(std::string_view text);
    std::string_view view() const;
    std::string str() const { return std::string(view()); }
    bool empty() const { return id_ == 0; }

private:
    std::uint32_t id_ = 0; // 0 for the empty text
};

} // namespace kavro
