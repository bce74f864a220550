#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavro {

class TSong;

// The words of a filter text: split at blanks and tabs, with a to z in small letters, each
// once (a row holds a word twice as it holds it once), the longest first (it leaves the fewest
// rows to look at for the others).
std::vector<std::string> FilterWords(std::string_view text);

// A name as the filter looks at it: as the window shows it, in UTF-8, with a to z in small
// letters.
void FoldFilterName(std::string_view name, std::string& out);

// Which rows of the catalogue list hold every word of a filter in their artist, album, track
// name or CD ID, each name as the window shows it and without regard to the case of a to z.
// Each distinct artist, album and CD ID is held once, folded, with a mask of the characters in
// it, and a row holds the number of its artist, album and CD together, which many rows share.
// Track names, nearly all different, are not copied: a row holds the place of its track's name
// in the catalogue's text pool and a mask of its characters (a name beyond ASCII, which the
// window shows otherwise, is held folded with the others). A keystroke so reads each name at
// most once, and the words typed before narrow what a longer word is looked for in.
//
// The index follows the list through the calls below, each made as the list changes. Making it
// and looking in it may run on another thread than the list's, as long as nothing else uses the
// index, and no track of the list changes or goes, meanwhile; both end early when asked to
// stop.
class FilterIndex {
public:
    // The list now holds these tracks. Answers false, leaving the index empty, when stopped.
    bool assign(const std::vector<TSong*>& songs, std::stop_token stop = {});
    // Rows first to first + count - 1 of songs, the list after the change, are new.
    void insert(const std::vector<TSong*>& songs, std::size_t first, std::size_t count);
    // Rows first to first + count - 1 are about to go.
    void erase(std::size_t first, std::size_t count);
    // The list held before and now holds after: the tracks kept have moved, some may have
    // gone and some may be new.
    void reorder(const std::vector<TSong*>& before, const std::vector<TSong*>& after);
    // The names of the track in this row of songs changed.
    void refresh(const std::vector<TSong*>& songs, std::size_t row);

    std::size_t bytes() const; // held, for the benchmark's account

    // The rows holding every word (as FilterWords gives them), ascending; every row when there
    // are no words. Stopped, it answers nothing.
    std::vector<std::uint32_t> matching(const std::vector<std::string>& words,
                                        std::stop_token stop = {});

private:
    using Bits = std::vector<std::uint64_t>;
    using Group = std::array<std::uint32_t, 3>; // names of an artist, an album and a CD
    struct Row {
        std::uint32_t group; // with NamedTrack set when track is the number of a name
        std::uint32_t track; // the track name's place in the text pool
        std::uint32_t trackMask;
    };
    static constexpr std::uint32_t NamedTrack = 1u << 31;
    // Of a word looked for lately: the names and the rows' track names that hold it.
    struct Hits {
        std::string word;
        Bits names;
        Bits tracks;
    };
    class Namer;

    std::uint32_t nameCount() const { return static_cast<std::uint32_t>(masks_.size()); }
    std::string_view name(std::uint32_t id) const {
        return std::string_view(texts_).substr(starts_[id], starts_[id + 1] - starts_[id]);
    }
    std::uint32_t addName(std::string_view folded);
    std::uint32_t groupOf(const Group& names);
    void growGroups();
    Row rowOf(Namer& namer, const TSong& song);
    bool overgrown() const;
    // What holds a word; nothing when stopped.
    const Hits* hitsOf(const std::string& word, std::stop_token stop);
    bool holds(std::uint32_t id, const std::string& word, std::uint32_t mask) const;
    bool trackHolds(const Row& row, const std::string& word, std::uint32_t mask) const;
    bool rowHolds(const Row& row, const std::string& word, std::uint32_t mask) const;

    std::string texts_;                    // the folded names, one after another
    std::vector<std::uint32_t> starts_{0}; // where each name starts, and the end of the last
    std::vector<std::uint32_t> masks_;     // the characters in each name
    std::vector<Group> groups_;
    std::vector<std::uint32_t> groupSlots_; // group + 1 by hash, 0 for a free slot
    std::vector<Row> rows_;
    std::deque<Hits> hits_;
};

} // namespace kavro
