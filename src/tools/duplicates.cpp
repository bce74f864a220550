/*
 * Groups tracks that look like one recording in two passes over the same list. Each pass sorts
 * keys, made from hashed artist and track names in the first and from file sizes in the second,
 * and neighbours with alike keys become candidates. Candidates go through add, which keeps those
 * spanning two CDs and notes which tracks the name pass has placed. The size pass reads those
 * notes, so it has to run second. take comes last, as it sorts the groups and moves them out.
 */
#include "tools/duplicates.h"

#include "catalog/core/song.h"
#include "catalog/core/text.h"

#include <algorithm>
#include <cstdint>

namespace kavro {
namespace {

// Bytes from 0x80 up belong to characters beyond ASCII and are kept. The cast is needed because
// char may be signed, which would make them negative.
bool KeptInName(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// FNV-1a over the kept characters of a name, folded.
std::uint64_t HashName(std::string_view name, std::uint64_t hash) {
    // Keeps and folds the same characters as DuplicateName: if the two differed, alike names could
    // get different hashes and never meet in one run.
    for (const char c : name) {
        if (!KeptInName(c))
            continue;
        hash ^= static_cast<unsigned char>(LowerChar(c));
        hash *= 0x100000001B3ull;
    }
    return hash;
}

bool HasKeptCharacter(std::string_view name) {
    return std::any_of(name.begin(), name.end(), KeptInName);
}

// A track by a key that puts alike tracks side by side, then by play time.
struct Keyed {
    std::uint64_t key;
    std::int64_t seconds;
    std::uint32_t index;
    // Compares key, then seconds, then index, as the fields are declared, so reordering the fields
    // would change how the runs are sorted.
    auto operator<=>(const Keyed&) const = default;
};

bool SpansCds(const std::vector<TSong*>& songs) {
    return std::any_of(songs.begin(), songs.end(), [&](const TSong* song) {
        return song->CDID.view() != songs.front()->CDID.view();
    });
}

// The tab cannot occur in a kept name, so "ab" with "c" and "a" with "bc" give different keys.
std::string AlikeKey(const TSong& song) {
    return DuplicateName(song.Artist.view()) + '\t' + DuplicateName(song.Track.view());
}

void OrderByCd(std::vector<TSong*>& songs) {
    std::sort(songs.begin(), songs.end(), [](const TSong* a, const TSong* b) {
        if (const int c = CompareText(a->CDID.view(), b->CDID.view()); c != 0)
            return c < 0;
        return a->Seconds < b->Seconds;
    });
}

class Grouping {
public:
    explicit Grouping(const std::vector<TSong*>& songs)
        : songs_(songs), groupOf_(songs.size(), -1) {}

    void sameNames() {
        std::vector<Keyed> keyed;
        keyed.reserve(songs_.size());
        for (std::uint32_t i = 0; i < songs_.size(); ++i) {
            const TSong& song = *songs_[i];
            // Without this, tracks named only with blanks or punctuation would all count as alike
            // for one artist.
            if (!HasKeptCharacter(song.Track.view()))
                continue;
            const std::uint64_t artist = HashName(song.Artist.view(), 0xCBF29CE484222325ull);
            // The artist's hash is scrambled before it seeds the track's, so that letters moved
            // from one name to the other normally give another key. sameNamesIn separates names
            // whose hashes still collide.
            keyed.push_back(
                {HashName(song.Track.view(), artist * 0x9E3779B97F4A7C15ull + 1), song.Seconds, i});
        }
        std::sort(keyed.begin(), keyed.end());
        forEachRun(
            keyed, [](const Keyed& a, const Keyed& b) { return a.key == b.key; },
            [&](std::vector<std::uint32_t> run) { sameNamesIn(std::move(run)); });
    }

    void sameSizeAndTime() {
        std::vector<Keyed> keyed;
        keyed.reserve(songs_.size());
        for (std::uint32_t i = 0; i < songs_.size(); ++i)
            if (songs_[i]->Size > 0)
                keyed.push_back(
                    {static_cast<std::uint64_t>(songs_[i]->Size), songs_[i]->Seconds, i});
        std::sort(keyed.begin(), keyed.end());
        auto same = [](const Keyed& a, const Keyed& b) {
            return a.key == b.key && a.seconds == b.seconds;
        };
        forEachRun(keyed, same, [&](const std::vector<std::uint32_t>& run) {
            const int first = groupOf_[run.front()];
            // A run with tracks in name groups 3, 3 and none is still added, as group 3 lacks one
            // of them; a run in 3, 3 and 3 is not.
            const bool heldAlready = first >= 0 && std::all_of(run.begin(), run.end(), [&](auto i) {
                                         return groupOf_[i] == first;
                                     });
            if (!heldAlready)
                add(DuplicateKind::SameSizeAndTime, run);
        });
    }

    std::vector<DuplicateGroup> take() {
        // Songs are ordered first because each title is read from its group's first song.
        for (DuplicateGroup& group : groups_)
            OrderByCd(group.songs);
        std::vector<std::string> titles(groups_.size());
        std::vector<std::size_t> order(groups_.size());
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            titles[g] = AlikeKey(*groups_[g].songs.front());
            order[g] = g;
        }
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (groups_[a].kind != groups_[b].kind)
                return groups_[a].kind < groups_[b].kind;
            return titles[a] < titles[b];
        });
        std::vector<DuplicateGroup> ordered;
        ordered.reserve(groups_.size());
        for (const std::size_t g : order)
            ordered.push_back(std::move(groups_[g]));
        return ordered;
    }

private:
    // Calls found(run) for each run of at least two neighbours that same() calls alike.
    template <typename Same, typename Found>
    static void forEachRun(const std::vector<Keyed>& keyed, const Same& same, const Found& found) {
        for (std::size_t begin = 0, end = 0; begin < keyed.size(); begin = end) {
            for (end = begin + 1; end < keyed.size() && same(keyed[end - 1], keyed[end]);)
                ++end;
            if (end - begin < 2)
                continue;
            std::vector<std::uint32_t> run;
            for (std::size_t k = begin; k < end; ++k)
                run.push_back(keyed[k].index);
            found(std::move(run));
        }
    }

    // One hash may stand for several names; each name's tracks are cut where play times part.
    void sameNamesIn(std::vector<std::uint32_t> run) {
        std::vector<std::pair<std::string, std::uint32_t>> named;
        for (const std::uint32_t i : run)
            named.emplace_back(AlikeKey(*songs_[i]), i);
        // The run comes in play time order and a stable sort keeps that order within each name,
        // which the time difference below relies on.
        std::stable_sort(named.begin(), named.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::uint32_t> cluster;
        for (std::size_t k = 0; k < named.size(); ++k) {
            const std::uint32_t i = named[k].second;
            // Each track is compared with the last one joined, not the first: times 200, 202, 204
            // and 207 give a cluster of three, although its ends are 4 seconds apart, and 207
            // starts another. At k = 0 the cluster is empty, and the test of k keeps back() from
            // being called.
            const bool joins =
                k > 0 && named[k - 1].first == named[k].first &&
                songs_[i]->Seconds - songs_[cluster.back()]->Seconds <= DuplicateSecondsApart;
            if (!joins) {
                add(DuplicateKind::SameNames, cluster);
                cluster.clear();
            }
            cluster.push_back(i);
        }
        add(DuplicateKind::SameNames, cluster);
    }

    void add(DuplicateKind kind, const std::vector<std::uint32_t>& members) {
        if (members.size() < 2)
            return;
        DuplicateGroup group{kind, {}};
        for (const std::uint32_t i : members)
            group.songs.push_back(songs_[i]);
        if (!SpansCds(group.songs))
            return;
        // The number is taken before the push, so it is the new group's position. Tracks of a
        // cluster refused above keep -1 and may still be grouped by size.
        if (kind == DuplicateKind::SameNames)
            for (const std::uint32_t i : members)
                groupOf_[i] = static_cast<int>(groups_.size());
        groups_.push_back(std::move(group));
    }

    const std::vector<TSong*>& songs_;
    std::vector<int> groupOf_; // the group of the first kind each track is in, -1 for none
    std::vector<DuplicateGroup> groups_;
};

} // namespace

std::string DuplicateName(std::string_view name) {
    std::string kept;
    for (const char c : name)
        if (KeptInName(c))
            kept += LowerChar(c);
    return kept;
}

std::vector<DuplicateGroup> FindDuplicates(const std::vector<TSong*>& songs) {
    Grouping grouping(songs);
    grouping.sameNames();
    grouping.sameSizeAndTime();
    return grouping.take();
}

} // namespace kavro
