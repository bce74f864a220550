/*
 * Turns the Qt signals of the catalogue's row model into reports in the tools' own terms, and
 * carries a current row and a selection back to that model. Insertions, removals and resets each
 * end in changed, sent once the rows are in their new state; a removal is also reported
 * beforehand, while its tracks can still be read by row. Edits are reported by row for the
 * catalogue and by track for the followed lists.
 */
#include "tools/catalogue_watch.h"

#include "catalog/core/app_state.h"

#include <unordered_set>
#include <utility>

namespace kavro {

CatalogueWatch::CatalogueWatch(AppState& state, QObject* parent) : QObject(parent), state_(state) {
    TrackRows& all = state.all;
    connect(&all, &QAbstractItemModel::rowsInserted, this, [this](auto, int first, int last) {
        emit inserted(first, last);
        emit changed();
    });
    connect(&all, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](auto, int first, int last) { emit aboutToErase(first, last); });
    connect(&all, &QAbstractItemModel::rowsRemoved, this, &CatalogueWatch::changed);
    // Reset signals carry no rows, so the old order is copied here for modelReset to hand on; the
    // exchange there leaves before_ empty again.
    connect(&all, &QAbstractItemModel::modelAboutToBeReset, this, [this] { before_ = songs(); });
    connect(&all, &QAbstractItemModel::modelReset, this, [this] {
        const std::vector<TSong*> before = std::exchange(before_, {});
        emit reordered(before);
        emit changed();
    });
    connect(&all, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    emit edited(row);
            });
    connect(&state, &AppState::tracksAboutToChange, this, &CatalogueWatch::aboutToEdit);
    followEdits(state.sel);
}

const std::vector<TSong*>& CatalogueWatch::songs() const {
    return state_.all.songs();
}

int CatalogueWatch::rowOf(const TSong* song) const {
    return state_.all.find(song);
}

void CatalogueWatch::setCurrent(const TSong* song) {
    // A track outside the catalogue gives -1 and leaves the current row as it was.
    if (const int row = rowOf(song); row >= 0)
        state_.all.setCurrentRow(row);
}

void CatalogueWatch::select(const std::vector<TSong*>& songs) {
    if (songs.empty()) {
        state_.all.clearSelection();
        return;
    }
    const std::unordered_set<const TSong*> wanted(songs.begin(), songs.end());
    TrackRows& all = state_.all;
    // One selection of runs of rows: a row at a time would take long for many rows.
    QItemSelection rows;
    // Wanted rows 2, 3, 4 and 7 become the ranges 2 to 4 and 7 to 7, and the loop goes on after
    // last. If no row is wanted, the empty selection still clears the old one.
    for (int row = 0; row < all.count(); ++row) {
        if (!wanted.contains(all.song(row)))
            continue;
        int last = row;
        while (last + 1 < all.count() && wanted.contains(all.song(last + 1)))
            ++last;
        rows.select(all.index(row, 0), all.index(last, 0));
        row = last;
    }
    all.selection()->select(rows, QItemSelectionModel::ClearAndSelect);
}

void CatalogueWatch::followEdits(const TrackRows& list) {
    connect(&list, &QAbstractItemModel::dataChanged, this,
            [this, &list](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                for (int row = topLeft.row(); row <= bottomRight.row() && row < list.count(); ++row)
                    emit editedElsewhere(list.song(row));
            });
}

} // namespace kavro
