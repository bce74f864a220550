#include "tools/catalogue_filter.h"

#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "platform/memory.h"
#include "selection/selection_drag.h"
#include "tools/catalogue_watch.h"

namespace kavro {

std::string FilterTotalText(std::size_t shown, std::size_t all) {
    return std::to_string(shown) + " of " + std::to_string(all) + " tracks";
}

CatalogueFilter::CatalogueFilter(CatalogueWatch& watch, QObject* parent)
    : QObject(parent), watch_(watch) {
    watch.followEdits(shown_);
    connect(shown_.selection(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    watch_.setCurrent(shown_.song(current.row()));
            });
}

void CatalogueFilter::setText(std::string_view text) {
    const bool wasActive = active();
    words_ = FilterWords(text);
    if (!active()) {
        if (wasActive)
            watch_.select(SelectedTracks(shown_));
        shown_.clear();
        if (wasActive)
            emit activeChanged(false);
        return;
    }
    if (!indexed_) {
        index_.assign(watch_.songs());
        ReleaseFreeMemory(); // what the index needed only while it was made
        indexed_ = true;
        follow();
    }
    refilter();
    // A new text shows its rows from the top, with none chosen yet.
    shown_.setCurrentRow(-1);
    shown_.clearSelection();
    if (!wasActive)
        emit activeChanged(true);
}

void CatalogueFilter::follow() {
    connect(&watch_, &CatalogueWatch::inserted, this, [this](int first, int last) {
        index_.insert(watch_.songs(), static_cast<std::size_t>(first),
                      static_cast<std::size_t>(last - first + 1));
    });
    connect(&watch_, &CatalogueWatch::aboutToErase, this, [this](int first, int last) {
        index_.erase(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
    });
    connect(&watch_, &CatalogueWatch::reordered, this, [this](const std::vector<TSong*>& before) {
        index_.reorder(before, watch_.songs());
        ReleaseFreeMemory();
    });
    connect(&watch_, &CatalogueWatch::edited, this,
            [this](int row) { index_.refresh(watch_.songs(), static_cast<std::size_t>(row)); });
    connect(&watch_, &CatalogueWatch::editedElsewhere, this,
            [this](const TSong* song) { edited_.insert(song); });
    // The rows shown never name a track that has left the catalogue.
    connect(&watch_, &CatalogueWatch::changed, this, [this] {
        if (active())
            refilter();
    });
}

// Tracks changed through the selection or the rows shown are indexed anew in one pass over
// the catalogue, when the filter next looks.
void CatalogueFilter::refreshEdited() {
    if (edited_.empty())
        return;
    const std::vector<TSong*>& songs = watch_.songs();
    for (std::size_t row = 0; row < songs.size(); ++row)
        if (edited_.contains(songs[row]))
            index_.refresh(songs, row);
    edited_.clear();
}

void CatalogueFilter::refilter() {
    refreshEdited();
    const int current = shown_.currentRow();
    const TSong* currentSong = current >= 0 ? shown_.song(current) : nullptr;
    const std::vector<TSong*>& songs = watch_.songs();
    const std::vector<std::uint32_t> matching = index_.matching(words_);
    std::vector<TSong*> rows(matching.size());
    for (std::size_t i = 0; i < matching.size(); ++i)
        rows[i] = songs[matching[i]];
    shown_.assign(std::move(rows));
    // The track that was current stays current and in view, as a new order keeps it.
    if (const int row = currentSong ? shown_.find(currentSong) : -1; row >= 0) {
        shown_.setCurrentRow(row);
        shown_.setSelected(row, true);
        shown_.setTopRow(row);
    }
    emit totalChanged(totalText());
}

std::string CatalogueFilter::totalText() const {
    return FilterTotalText(static_cast<std::size_t>(shown_.count()), watch_.songs().size());
}

} // namespace kavro
