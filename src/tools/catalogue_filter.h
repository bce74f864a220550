#pragma once

#include "catalog/core/song.h"
#include "catalog/core/track_list.h"
#include "tools/filter_index.h"

#include <QObject>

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
class CatalogueFilter : public QObject {
    Q_OBJECT

public:
    explicit CatalogueFilter(CatalogueWatch& watch, QObject* parent = nullptr);

    // Shows the rows that hold every word of text (the user's text as stored); a text without
    // words ends the filter. The index is made on first use and follows the catalogue after.
    void setText(std::string_view text);
    bool active() const { return !words_.empty(); }

    TrackList& shown() { return shown_; }
    const TrackList& shown() const { return shown_; }
    // "N of M tracks": the rows shown of all.
    std::string totalText() const;

    std::size_t indexBytes() const { return index_.bytes(); }

signals:
    void activeChanged(bool active);
    void totalChanged(const std::string& text);

private:
    void follow();
    void refreshEdited();
    void refilter();

    CatalogueWatch& watch_;
    TrackList shown_{CatalogueRow};
    FilterIndex index_;
    bool indexed_ = false;
    std::unordered_set<const TSong*> edited_; // changed through other lists, not yet indexed
    std::vector<std::string> words_;
};

// The filter's totals line.
std::string FilterTotalText(std::size_t shown, std::size_t all);

} // namespace kavro
