/*
 * Finds the rows that hold every filter word by folding and searching the names directly, with no
 * index. Slices of the list run side by side, each with its own FoldedNames, and mark their rows
 * in a shared array. The marks are gathered afterwards in one pass, which keeps the rows
 * ascending.
 */
#include "tools/filter_scan.h"

#include "catalog/core/slices.h"
#include "catalog/core/song.h"
#include "tools/filter_index.h"

#include <array>

namespace kavro {
namespace {

// Rows a thread reads between two looks at whether to stop; also the fewest worth a thread.
constexpr std::size_t StopLookEvery = 1 << 13;

// The folded names of one row after another; a name the row before shares is not folded again.
class FoldedNames {
public:
    // The next call overwrites the names returned here.
    const std::array<std::string, 4>& of(const TSong& song) {
        const std::array<std::string_view, 4> raw = {song.Artist.view(), song.Album.view(),
                                                     song.CDID.view(), song.Track.view()};
        for (std::size_t k = 0; k < raw.size(); ++k) {
            // Same address and length means the same text, provided the names don't change during
            // the scan.
            if (known_ && raw[k].data() == last_[k].data() && raw[k].size() == last_[k].size())
                continue;
            last_[k] = raw[k];
            FoldFilterName(raw[k], folded_[k]);
        }
        known_ = true;
        return folded_;
    }

private:
    bool known_ = false;
    std::array<std::string_view, 4> last_{};
    std::array<std::string, 4> folded_;
};

// Each word may be in a different name; with no words every row passes.
bool HoldsEvery(const std::array<std::string, 4>& names, const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        bool held = false;
        for (const std::string& name : names)
            if ((held = name.find(word) != std::string::npos))
                break;
        if (!held)
            return false;
    }
    return true;
}

} // namespace

std::vector<std::uint32_t> ScanMatching(const std::vector<TSong*>& songs,
                                        const std::vector<std::string>& words,
                                        std::stop_token stop) {
    // A byte per row, not vector<bool>, whose packed bits neighbouring threads could not write
    // without a race.
    std::vector<unsigned char> holds(songs.size(), 0);
    InSlices(songs.size(), StopLookEvery, [&](std::size_t first, std::size_t last) {
        FoldedNames names;
        for (std::size_t i = first; i < last; ++i) {
            if ((i - first) % StopLookEvery == 0 && stop.stop_requested())
                return;
            holds[i] = HoldsEvery(names.of(*songs[i]), words);
        }
    });
    std::vector<std::uint32_t> found;
    // Stopped slices leave rows unmarked, so the marks are not used.
    if (stop.stop_requested())
        return found;
    for (std::size_t i = 0; i < songs.size(); ++i)
        if (holds[i])
            found.push_back(static_cast<std::uint32_t>(i));
    return found;
}

} // namespace kavro
