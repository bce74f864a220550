#pragma once

#include "catalog/core/song.h"
#include "catalog/core/track_list.h"
#include "tools/background_job.h"
#include "tools/filter_index.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kavro {

class CatalogueWatch;

// Filter as you type: the catalogue tracks whose artist, album, track name or CD ID hold every
// word typed, in the catalogue's order, as rows of a list of their own that the commands act
// on as they act on the catalogue list. The list follows the catalogue as it changes; its
// current row is the catalogue's current row too, so what plays and what is found next starts
// from the track the user sees.
//
// The index of the names is made as soon as the catalogue is there and follows it after. In a
// large catalogue it is made, and the rows of a text are looked for, on threads of their own,
// so that no keystroke, paste or change holds the window: the rows shown are those of the text
// before until the new ones are found, and until the index is made the rows' names are read
// one by one. A change of the catalogue stops that work and starts it again.
class CatalogueFilter : public QObject {
    Q_OBJECT

public:
    // Catalogues of fewer tracks are indexed and looked through at once, on the window's thread.
    static constexpr std::size_t BackgroundFrom = 50000;

    explicit CatalogueFilter(CatalogueWatch& watch, std::size_t backgroundFrom = BackgroundFrom,
                             QObject* parent = nullptr);
    ~CatalogueFilter() override;

    // Shows the rows that hold every word of text (the user's text as stored); a text without
    // words ends the filter.
    void setText(std::string_view text);
    bool active() const { return active_; } // the rows of a text are shown
    // The rows of the text last set, or of the catalogue as it is now, are still being found.
    bool busy() const { return stale_; }
    bool indexed() const { return index_ == Index::Ready; }

    TrackList& shown() { return shown_; }
    const TrackList& shown() const { return shown_; }
    // "N of M tracks": the rows shown of all.
    std::string totalText() const;

    std::size_t indexBytes() const { return names_.bytes(); } // while not busy

signals:
    void activeChanged(bool active);
    void totalChanged(const std::string& text);

private:
    enum class Index { Missing, Building, Ready };

    bool inBackground() const;
    void follow();
    void pause();
    void resume();
    void build();
    void look();
    void show(const std::vector<std::uint32_t>& rows);
    void refreshEdited();
    void dropShown(const std::unordered_set<const TSong*>& gone);
    void keepShownOf(const std::vector<TSong*>& songs);

    CatalogueWatch& watch_;
    std::size_t backgroundFrom_;
    TrackList shown_{CatalogueRow};
    FilterIndex names_;
    Index index_ = Index::Missing;
    std::unordered_set<const TSong*> edited_; // changed through other lists, not yet indexed
    std::vector<std::string> words_;
    bool active_ = false;
    bool stale_ = false;      // the rows shown are not yet those of words_ and the catalogue now
    bool newText_ = false;    // the rows looked for are a new text's, shown from the top
    bool looking_ = false;    // in the background
    bool buildAsked_ = false; // to start making the index once the window's events come
    // Work answered on the window's thread is taken only while these still count it current.
    std::uint64_t lookCount_ = 0;
    std::uint64_t buildCount_ = 0;
    BackgroundJob lookJob_;
    BackgroundJob buildJob_;
};

// The filter's totals line.
std::string FilterTotalText(std::size_t shown, std::size_t all);

} // namespace kavro
