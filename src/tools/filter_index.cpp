/*
 * Answers which rows of a track list hold every word of a filter, working on numbers and bit sets
 * rather than reading each row's names anew. Tracks become rows through rowOf, where a Namer
 * numbers the folded names and groupOf numbers their combinations. matching then narrows the list
 * word by word, through the bit sets of hitsOf for the first words and through rowHolds for the
 * others. Those bit sets are indexed by name number and row number, so each call that changes rows
 * empties hits_. Numbers last until assign starts the index over.
 */
#include "tools/filter_index.h"

#include "catalog/core/display_text.h"
#include "catalog/core/slices.h"
#include "catalog/core/song.h"
#include "catalog/core/text.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <numeric>

namespace kavro {
namespace {

// Words of the filters looked for lately, kept with the names that hold them.
constexpr std::size_t CachedWords = 16;
// The first words of a filter are looked for through everything that holds them, kept for the
// next keystroke; once few rows are left, or after a few words, in those rows alone.
constexpr std::size_t WordsByHits = 4;
// Items gone through between two looks at whether to stop.
constexpr std::uint32_t StopLookEvery = 1 << 14;

// Item 0 counts as a look too, so a stop asked for before a loop begins ends it at once.
bool StopLook(std::uint32_t item, const std::stop_token& stop) {
    return item % StopLookEvery == 0 && stop.stop_requested();
}

// A bit for each letter a to z; digits and the other characters share three bits each.
std::uint32_t CharBit(unsigned char c) {
    // Only small letters get bits of their own, so text has to be folded before its mask is made.
    if (c >= 'a' && c <= 'z')
        return 1u << (c - 'a');
    if (c >= '0' && c <= '9')
        return 1u << (26 + (c - '0') % 3);
    // Bits 26 to 28 are the digits' and 29 to 31 the others': '7' sets bit 27, and '-' (45) sets
    // bit 29.
    return 1u << (29 + c % 3);
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name that holds a word has every bit of the word's mask, so a missing bit rules the name out.
// The reverse is not true: "ab" and "ba" have the same mask.
std::uint32_t MaskOf(std::string_view folded) {
    std::uint32_t mask = 0;
    for (const char c : folded)
        mask |= CharBit(static_cast<unsigned char>(c));
    return mask;
}

// Block id / 64, bit id % 64: id 70 is bit 6 of block 1. The caller keeps id within the set.
bool Test(const std::vector<std::uint64_t>& bits, std::uint32_t id) {
    return (bits[id >> 6] >> (id & 63)) & 1;
}

void Set(std::vector<std::uint64_t>& bits, std::uint32_t id) {
    bits[id >> 6] |= std::uint64_t{1} << (id & 63);
}

std::size_t GroupHash(const std::array<std::uint32_t, 3>& names) {
    std::uint64_t h = names[0];
    h = h * 0x9E3779B97F4A7C15ull + names[1];
    h = h * 0x9E3779B97F4A7C15ull + names[2];
    // The tables keep only the low bits of a hash, so the high ones are mixed into them.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

} // namespace

void FoldFilterName(std::string_view name, std::string& out) {
    // Plain ASCII skips the conversion through QByteArray, which would cost an allocation for
    // nearly every name.
    if (IsAscii(name)) {
        out.assign(name);
    } else {
        const QByteArray shown = DisplayText(name).toUtf8();
        out.assign(shown.constData(), static_cast<std::size_t>(shown.size()));
    }
    for (char& c : out)
        c = LowerChar(c);
}

std::vector<std::string> FilterWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // Runs one step past the end, so that the last word is stored without a blank after it.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ' || text[i] == '\t') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += LowerChar(text[i]);
        }
    }
    // Equal lengths are ordered by text to bring equal words side by side, which std::unique
    // needs. "the Best the" gives "best", "the", "the" and then "best", "the".
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// Turns a track's names into name numbers. While the whole list is indexed, a table finds
// names met before; later, only a name the previous track shares is found again.
class FilterIndex::Namer {
public:
    // Finds names met before when told how many names to expect.
    Namer(FilterIndex& index, std::size_t expected) : index_(index) {
        // A power of two, so that a hash is cut to a slot with a mask: 1000 expected names give
        // 2048 slots. With 0 expected there is no table, and name() adds without searching, so a
        // text may then be held under several numbers.
        if (expected > 0)
            slots_.assign(std::bit_ceil(expected * 2 + 16), 0);
    }

    std::uint32_t name(int field, std::string_view raw) {
        Last& last = last_[field];
        // Compares the address and length, not the characters, so a match costs nothing to find.
        // Each field has its own last name, as an album may change while the artist stays.
        if (last.known && raw.data() == last.data && raw.size() == last.size)
            return last.id;
        FoldFilterName(raw, folded_);
        last = {true, raw.data(), raw.size(), slots_.empty() ? index_.addName(folded_) : find()};
        return last.id;
    }

private:
    struct Last {
        bool known = false;
        const char* data = nullptr;
        std::size_t size = 0;
        std::uint32_t id = 0;
    };

    std::uint32_t find() {
        // Growing before the table is over half full leaves free slots, without which the search
        // below might never end. 2048 slots take 1024 names.
        if ((used_ + 1) * 2 > slots_.size())
            grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = Hash(folded_) & mask;; slot = (slot + 1) & mask) {
            if (slots_[slot] == 0) {
                const std::uint32_t id = index_.addName(folded_);
                // Stored as id + 1, because 0 marks a free slot.
                slots_[slot] = id + 1;
                ++used_;
                return id;
            }
            // Different names can meet in one slot, so the text decides.
            if (index_.name(slots_[slot] - 1) == folded_)
                return slots_[slot] - 1;
        }
    }

    static std::size_t Hash(std::string_view text) { return std::hash<std::string_view>()(text); }

    void grow() {
        slots_.assign(slots_.size() * 2, 0);
        const std::size_t mask = slots_.size() - 1;
        // The index was empty when a namer with a table began, so its names are exactly those the
        // table held. They are all different and need no comparing here.
        for (std::uint32_t id = 0; id < index_.nameCount(); ++id) {
            std::size_t slot = Hash(index_.name(id)) & mask;
            while (slots_[slot] != 0)
                slot = (slot + 1) & mask;
            slots_[slot] = id + 1;
        }
    }

    FilterIndex& index_;
    std::vector<std::uint32_t> slots_; // name + 1 by hash; never more than half full
    std::size_t used_ = 0;
    std::string folded_;
    std::array<Last, 4> last_{};
};

std::uint32_t FilterIndex::addName(std::string_view folded) {
    texts_.append(folded);
    // starts_ has one entry more than there are names, so name() finds the end of the last one as
    // well. After "ab" and "cde" it holds 0, 2, 5. The offsets are 32 bits wide, which bounds the
    // length of texts_.
    starts_.push_back(static_cast<std::uint32_t>(texts_.size()));
    masks_.push_back(MaskOf(folded));
    return nameCount() - 1;
}

std::uint32_t FilterIndex::groupOf(const Group& names) {
    // Also true for the empty table of a new index, which gets its first 64 slots here.
    if ((groups_.size() + 1) * 2 > groupSlots_.size())
        growGroups();
    const std::size_t mask = groupSlots_.size() - 1;
    for (std::size_t slot = GroupHash(names) & mask;; slot = (slot + 1) & mask) {
        if (groupSlots_[slot] == 0) {
            groups_.push_back(names);
            // The size after the push is the new group's number + 1, the form the slots keep.
            groupSlots_[slot] = static_cast<std::uint32_t>(groups_.size());
            return static_cast<std::uint32_t>(groups_.size() - 1);
        }
        if (groups_[groupSlots_[slot] - 1] == names)
            return groupSlots_[slot] - 1;
    }
}

void FilterIndex::growGroups() {
    groupSlots_.assign(std::max<std::size_t>(64, groupSlots_.size() * 2), 0);
    const std::size_t mask = groupSlots_.size() - 1;
    for (std::uint32_t id = 0; id < groups_.size(); ++id) {
        std::size_t slot = GroupHash(groups_[id]) & mask;
        while (groupSlots_[slot] != 0)
            slot = (slot + 1) & mask;
        groupSlots_[slot] = id + 1;
    }
}

// A group number has to stay below NamedTrack, which takes the top bit of the same field.
FilterIndex::Row FilterIndex::rowOf(Namer& namer, const TSong& song) {
    const Group group{namer.name(0, song.Artist.view()), namer.name(1, song.Album.view()),
                      namer.name(2, song.CDID.view())};
    const std::uint32_t id = groupOf(group);
    const std::string_view track = song.Track.view();
    // A named track leaves its own mask at 0, since trackHolds then asks the mask kept with the
    // name.
    if (!IsAscii(track))
        return {id | NamedTrack, namer.name(3, track), 0};
    std::uint32_t mask = 0;
    for (const char c : track)
        mask |= CharBit(static_cast<unsigned char>(LowerChar(c)));
    // The mask is made from small letters although the pool keeps the name as written; trackHolds
    // folds it again when it has to read it.
    return {id, song.Track.place(), mask};
}

// Names and groups no row uses any more (edited or deleted tracks) are dropped by indexing
// the list anew once they outnumber those in use.
bool FilterIndex::overgrown() const {
    // With 10,000 rows that is more than 34,096 names or 14,096 groups. The fixed part keeps a
    // short list from being indexed anew after every few edits.
    return nameCount() > 3 * rows_.size() + 4096 || groups_.size() > rows_.size() + 4096;
}

bool FilterIndex::assign(const std::vector<TSong*>& songs, std::stop_token stop) {
    *this = FilterIndex();
    {
        // Rows share their artist, album and CD, and only names beyond ASCII are named here.
        Namer namer(*this, songs.size() / 4);
        rows_.reserve(songs.size());
        for (const TSong* song : songs) {
            // The number of rows made so far serves as the item count. A stop throws the partial
            // index away, so that it can't be taken for the whole list.
            if (StopLook(static_cast<std::uint32_t>(rows_.size()), stop)) {
                *this = FilterIndex();
                return false;
            }
            rows_.push_back(rowOf(namer, *song));
        }
    }
    // The namer's own table is freed by now, and the room left over from growing is given back
    // too.
    starts_.shrink_to_fit();
    masks_.shrink_to_fit();
    texts_.shrink_to_fit();
    groups_.shrink_to_fit();
    return true;
}

void FilterIndex::insert(const std::vector<TSong*>& songs, std::size_t first, std::size_t count) {
    // Rows after the new ones get other numbers, and the cached bit sets would point at the wrong
    // tracks.
    hits_.clear();
    Namer namer(*this, 0);
    std::vector<Row> added;
    added.reserve(count);
    for (std::size_t row = first; row < first + count; ++row)
        added.push_back(rowOf(namer, *songs[row]));
    // Inserted in one go, so the rows behind them move only once.
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(first), added.begin(), added.end());
    if (overgrown())
        assign(songs);
}

// Names and groups of the erased rows stay behind. There is no list here to index anew, so a later
// insert, reorder or refresh does the clearing.
void FilterIndex::erase(std::size_t first, std::size_t count) {
    hits_.clear(); // they count rows
    const auto at = rows_.begin() + static_cast<std::ptrdiff_t>(first);
    rows_.erase(at, at + static_cast<std::ptrdiff_t>(count));
}

// Rows of tracks found in before are copied without reading their names, so those names must not
// have changed, and before must match rows_ row for row.
void FilterIndex::reorder(const std::vector<TSong*>& before, const std::vector<TSong*>& after) {
    if (after.empty() || overgrown()) {
        assign(after);
        return;
    }
    // Where each track of before was, found by its address.
    std::vector<std::uint32_t> places(std::bit_ceil(before.size() * 2 + 16), 0);
    const std::size_t mask = places.size() - 1;
    auto slotOf = [&](const TSong* song) {
        // Addresses differ little from one track to the next; the multiplication spreads them, and
        // the shift drops the weakest low bits.
        return (std::hash<const TSong*>()(song) * 0x9E3779B97F4A7C15ull >> 7) & mask;
    };
    for (std::uint32_t row = 0; row < before.size(); ++row) {
        std::size_t slot = slotOf(before[row]);
        while (places[slot] != 0)
            slot = (slot + 1) & mask;
        // At least half of the places stay free, so both searches come to an end.
        places[slot] = row + 1;
    }
    hits_.clear();
    Namer namer(*this, 0);
    std::vector<Row> rows;
    rows.reserve(after.size());
    for (const TSong* song : after) {
        std::size_t slot = slotOf(song);
        // Reaching a free slot means the track was not in before, and it gets a row of its own.
        while (places[slot] != 0 && before[places[slot] - 1] != song)
            slot = (slot + 1) & mask;
        rows.push_back(places[slot] != 0 ? rows_[places[slot] - 1] : rowOf(namer, *song));
    }
    rows_ = std::move(rows);
}

void FilterIndex::refresh(const std::vector<TSong*>& songs, std::size_t row) {
    // Sizes and play times are refreshed too, often row after row: names that stayed as they
    // were add nothing.
    std::string folded;
    const TSong& song = *songs[row];
    const Row old = rows_[row];
    const Group& group = groups_[old.group & ~NamedTrack];
    const std::string_view names[] = {song.Artist.view(), song.Album.view(), song.CDID.view()};
    // A named track keeps a name number where others keep a place in the pool, so the two can't be
    // compared and its row is always made anew.
    bool same = (old.group & NamedTrack) == 0 && old.track == song.Track.place();
    for (int i = 0; i < 3 && same; ++i) {
        FoldFilterName(names[i], folded);
        // Compares folded texts, as one text may have several numbers. An artist changed from
        // "Abba" to "ABBA" leaves the row and the cached hits as they are.
        same = name(group[i]) == folded;
    }
    if (same)
        return;
    hits_.clear();
    Namer namer(*this, 0);
    rows_[row] = rowOf(namer, song);
    if (overgrown())
        assign(songs);
}

// Counts the room taken, not only the part in use, and leaves out the deque's own storage.
std::size_t FilterIndex::bytes() const {
    std::size_t cached = 0;
    for (const Hits& hits : hits_)
        cached += hits.word.capacity() +
                  (hits.names.capacity() + hits.tracks.capacity()) * sizeof(std::uint64_t);
    return texts_.capacity() + starts_.capacity() * sizeof(std::uint32_t) +
           masks_.capacity() * sizeof(std::uint32_t) + groups_.capacity() * sizeof(Group) +
           groupSlots_.capacity() * sizeof(std::uint32_t) + rows_.capacity() * sizeof(Row) + cached;
}

namespace {

// A single letter has a bit of its own: the mask alone tells.
bool MaskTells(const std::string& word) {
    return word.size() == 1 && word[0] >= 'a' && word[0] <= 'z';
}

} // namespace

bool FilterIndex::holds(std::uint32_t id, const std::string& word, std::uint32_t mask) const {
    // The mask is tried first because it spares most searches. For "cd" it lets "dac" through, and
    // only find turns that down.
    return (masks_[id] & mask) == mask &&
           (MaskTells(word) || name(id).find(word) != std::string_view::npos);
}

bool FilterIndex::trackHolds(const Row& row, const std::string& word, std::uint32_t mask) const {
    if (row.group & NamedTrack)
        return holds(row.track, word, mask);
    if ((row.trackMask & mask) != mask)
        return false;
    if (MaskTells(word))
        return true;
    const std::string_view track = HeapText::ViewAt(row.track);
    // Folded on the stack to save an allocation per row; this relies on no pooled name being
    // longer than MaxLength.
    char folded[HeapText::MaxLength];
    for (std::size_t i = 0; i < track.size(); ++i)
        folded[i] = LowerChar(track[i]);
    return std::string_view(folded, track.size()).find(word) != std::string_view::npos;
}

// A word has to lie within one name; it is not found across the end of one and the start of the
// next.
bool FilterIndex::rowHolds(const Row& row, const std::string& word, std::uint32_t mask) const {
    const Group& group = groups_[row.group & ~NamedTrack];
    return trackHolds(row, word, mask) || holds(group[0], word, mask) ||
           holds(group[1], word, mask) || holds(group[2], word, mask);
}

// The pointer stays good while more words are added, since push_back on a deque moves no element.
// Only matching drops entries, before it asks for any.
const FilterIndex::Hits* FilterIndex::hitsOf(const std::string& word, std::stop_token stop) {
    for (const Hits& hits : hits_)
        if (hits.word == word)
            return &hits;
    // Only what holds a shorter word found in this one can hold this one.
    const Hits* within = nullptr;
    // The longest such word leaves the fewest candidates: with "b" and "bea" cached, "beat" is
    // looked for only in what holds "bea".
    for (const Hits& hits : hits_)
        if (hits.word.size() > (within ? within->word.size() : 0) &&
            word.find(hits.word) != std::string::npos)
            within = &hits;
    const std::uint32_t mask = MaskOf(word);
    // Runs test(item) for each item whose bit is set in among, or for every one of count.
    auto hitsAmong = [&](std::size_t count, const Bits* among, const auto& test) {
        Bits hits((count + 63) / 64, 0);
        // Blocks of 64 items, each written by one thread.
        InSlices(hits.size(), StopLookEvery / 64, [&](std::size_t first, std::size_t last) {
            for (std::size_t block = first; block < last; ++block) {
                if (StopLook(static_cast<std::uint32_t>(block - first), stop))
                    return;
                std::uint64_t candidates = among ? (*among)[block] : ~std::uint64_t{0};
                // The last block may be partly used: 130 items take three blocks, and the third
                // has candidates only for bits 0 and 1. Bits from among need no cut, as they were
                // made this way.
                if (!among && block == hits.size() - 1 && count % 64 != 0)
                    candidates = (std::uint64_t{1} << (count % 64)) - 1;
                // Each turn clears the lowest set bit, so only candidates are visited: 1010 in
                // binary gives items 1 and 3 of the block.
                for (; candidates; candidates &= candidates - 1) {
                    const auto item =
                        static_cast<std::uint32_t>(block * 64 + std::countr_zero(candidates));
                    if (test(item))
                        hits[block] |= std::uint64_t{1} << (item & 63);
                }
            }
        });
        return hits;
    };
    Hits found{word,
               hitsAmong(nameCount(), within ? &within->names : nullptr,
                         [&](std::uint32_t id) { return holds(id, word, mask); }),
               hitsAmong(rows_.size(), within ? &within->tracks : nullptr,
                         [&](std::uint32_t r) { return trackHolds(rows_[r], word, mask); })};
    // Slices that saw the stop left their bits unfinished, and such a set must not be cached. A
    // stop never goes back to unasked, so none slips through.
    if (stop.stop_requested())
        return nullptr;
    hits_.push_back(std::move(found));
    return &hits_.back();
}

std::vector<std::uint32_t> FilterIndex::matching(const std::vector<std::string>& words,
                                                 std::stop_token stop) {
    std::vector<std::uint32_t> found(rows_.size());
    // Leaves at most 12 cached words, so the 4 that may be added bring them to 16 at most.
    std::iota(found.begin(), found.end(), 0u);
    // Room for each word looked for through its hits, so that none is dropped while in use.
    while (!hits_.empty() && hits_.size() + WordsByHits > CachedWords)
        hits_.pop_front();
    Bits groups((groups_.size() + 63) / 64);
    for (std::size_t k = 0; k < words.size() && !found.empty(); ++k) {
        const std::string& word = words[k];
        const std::uint32_t mask = MaskOf(word);
        // Through what holds the word while many rows are left, else row by row.
        const Hits* hits =
            k < WordsByHits && found.size() > rows_.size() / 8 ? hitsOf(word, stop) : nullptr;
        // A null hits may mean a stop or the row by row way, so the stop is asked for first. The
        // empty answer looks like no match; the caller has to check its token to tell them apart.
        if (stop.stop_requested())
            return {};
        if (hits) {
            // Marks each group with a name that holds the word, so that one bit answers for a
            // row's artist, album and CD.
            groups.assign(groups.size(), 0);
            for (std::uint32_t g = 0; g < groups_.size(); ++g) {
                const Group& group = groups_[g];
                const Bits& names = hits->names;
                if (Test(names, group[0]) || Test(names, group[1]) || Test(names, group[2]))
                    Set(groups, g);
            }
        }
        std::size_t kept = 0;
        for (std::size_t n = 0; n < found.size(); ++n) {
            if (StopLook(static_cast<std::uint32_t>(n), stop))
                return {};
            const std::uint32_t r = found[n];
            const bool held =
                hits ? Test(groups, rows_[r].group & ~NamedTrack) || Test(hits->tracks, r)
                     : rowHolds(rows_[r], word, mask);
            // Kept rows move to the front of the same vector. kept never passes n, so nothing
            // unread is overwritten, and the order stays ascending.
            if (held)
                found[kept++] = r;
        }
        found.resize(kept);
    }
    return found;
}

} // namespace kavro
