#pragma once

#include "catalog/core/cd_text.h"
#include "catalog/core/heap_text.h"
#include "catalog/core/path_text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavro {

// A text of at most N characters kept inside the record; longer texts keep their first N.
template <std::size_t N> class FixedText {
public:
    FixedText() = default;
    FixedText(std::string_view text) { assign(text); }
    void assign(std::string_view text) {
        length_ = static_cast<unsigned char>(std::min(text.size(), N));
        std::copy_n(text.data(), length_, chars_);
    }
    std::string_view view() const { return {chars_, length_}; }
    std::string str() const { return std::string(view()); }
    bool empty() const { return length_ == 0; }

private:
    unsigned char length_ = 0;
    char chars_[N];
};

// One track of the catalogue. Records come from a pool of their own, so that a large
// catalogue costs only its fields.
class TSong {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size);

    HeapText Artist;
    HeapText Album;
    HeapText Track;
    PathText FileName; // path below the source root, e.g. ARTIST\ALBUM\SONG.MP3
    CdText CDID;
    FixedText<5> PlayTime; // normally mm:ss
    std::int32_t Seconds = 0;
    std::int32_t Size = 0;   // bytes
    std::int32_t Number = 0; // place in the selection from 1; 0 when not selected
};

// The pool the records come from.
SlabPool& RecordPool();

// The text forms of a track.
std::string CatalogueLine(const TSong& song); // a whole line of the catalogue file, never cut
std::string CatalogueRow(const TSong& song);  // a row of the catalogue list
std::string SelectionRow(const TSong& song);  // a row of the selection list
std::string TrackTitle(const TSong& song);
std::string TrackKey(const TSong& song);
std::string NameKey(const TSong& song);
// The same forms appended to a text, for building many keys without temporaries.
void AppendCatalogueLine(const TSong& song, std::string& out);
void AppendTrackKey(const TSong& song, std::string& out);
void AppendNameKey(const TSong& song, std::string& out);

// The number of fields a good catalogue line holds.
inline constexpr int CatalogueFields = 7;

// Fills every field of song from a catalogue line, each trimmed and then cut to its width;
// missing fields become a single blank. A name equal to that of the previous track read, when
// given, shares its text. Answers the line's field count, which the caller reports when it is
// not CatalogueFields.
int ParseCatalogueLine(TSong& song, std::string_view line, const TSong* previous = nullptr);

void SetPlayTime(TSong& song, std::int32_t seconds);

// A name or CD ID as a field of a catalogue line can hold it, so that the line reads back
// the same: a ";" would split the line and becomes ","; a double quote that opens the field
// would let it run on to the next quote and becomes "'"; line breaks and tabs (which part the
// list rows and keys) become blanks.
std::string StorableName(std::string_view name);

} // namespace kavro
