/*
 * Serves a vector of track pointers to Qt views as a flat list model, with a selection model of
 * its own beside it. Each change to the vector runs between Qt's begin and end calls, which let
 * the views and the selection follow the moved rows. Bulk removal goes through a model reset
 * instead, which loses current and selected rows, so the current one is restored by hand. Row
 * texts are made on request, and the pointed-to tracks are never deleted here, so they must
 * outlive their rows.
 */
#include "catalog/core/track_list.h"

#include "catalog/core/display_text.h"

#include <algorithm>

namespace kavro {

TrackRows::TrackRows(RowTextFn rowText, RowSelection selection, QObject* parent)
    : QAbstractListModel(parent), rowText_(rowText), selection_(this) {
    if (selection != RowSelection::CurrentOnly)
        return;
    // Commands, the view and the model's own row changes all move the current row; following
    // it here keeps the one selected row where the user sees the current one.
    connect(&selection_, &QItemSelectionModel::currentChanged, this, &TrackRows::selectCurrentOnly);
    // Selection changes can leave the current row where it is, so currentChanged alone would miss
    // them.
    connect(&selection_, &QItemSelectionModel::selectionChanged, this,
            &TrackRows::selectCurrentOnly);
}

int TrackRows::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : count();
}

QVariant TrackRows::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count())
        return {};
    return DisplayText(text(index.row()));
}

Qt::ItemFlags TrackRows::flags(const QModelIndex& index) const {
    // The invalid index stands for the list itself, so drops land between rows or in the free
    // space, never on a row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

int TrackRows::find(const TSong* song) const {
    auto it = std::find(rows_.begin(), rows_.end(), song);
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

void TrackRows::append(TSong* song) {
    insert(count(), song);
}

void TrackRows::append(const std::vector<TSong*>& songs) {
    if (songs.empty())
        return;
    // Qt takes the last row inclusively: two tracks added to three rows become rows 3 to 4. An
    // empty insertion has no such range, hence the early return.
    beginInsertRows({}, count(), count() + static_cast<int>(songs.size()) - 1);
    rows_.insert(rows_.end(), songs.begin(), songs.end());
    endInsertRows();
}

void TrackRows::insert(int row, TSong* song) {
    // row may run from 0 to count(); count() appends.
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, song);
    endInsertRows();
}

void TrackRows::remove(int row) {
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void TrackRows::removeRows(std::vector<int> rows) {
    if (rows.empty())
        return;
    // A single removal avoids the reset, so the other selected rows and the top row survive.
    if (rows.size() == 1) {
        remove(rows.front());
        return;
    }
    // Removing rows one by one would shift the whole list each time.
    std::sort(rows.begin(), rows.end());
    // Read before assign, which clears it.
    const int current = currentRow();
    int newCurrent = -1;
    std::vector<TSong*> kept;
    kept.reserve(rows_.size() - rows.size());
    std::size_t next = 0;
    for (int i = 0; i < count(); ++i) {
        // One pass suffices because rows is sorted. The numbers must be distinct and in range, or
        // next would stop advancing and later rows would be kept.
        if (next < rows.size() && rows[next] == i) {
            ++next;
            continue;
        }
        if (i == current)
            newCurrent = static_cast<int>(kept.size());
        kept.push_back(rows_[static_cast<std::size_t>(i)]);
    }
    assign(std::move(kept));
    if (newCurrent >= 0)
        selection_.setCurrentIndex(at(newCurrent), QItemSelectionModel::NoUpdate);
}

void TrackRows::assign(std::vector<TSong*> songs) {
    beginResetModel();
    rows_ = std::move(songs);
    endResetModel();
    // Clears the current row as well as the selected ones. The top row below is reset without
    // asking the view to scroll.
    selection_.clear();
    topRow_ = 0;
}

void TrackRows::clear() {
    assign({});
}

void TrackRows::refresh(int row) {
    refresh(row, row);
}

void TrackRows::refresh(int first, int last) {
    if (first <= last)
        emit dataChanged(at(first), at(last), {Qt::DisplayRole});
}

int TrackRows::currentRow() const {
    const QModelIndex current = selection_.currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TrackRows::setCurrentRow(int row) {
    // NoUpdate moves the current row without selecting it; in a CurrentOnly list the connected
    // slot then selects it. A negative row leaves none current.
    selection_.setCurrentIndex(row >= 0 ? at(row) : QModelIndex(), QItemSelectionModel::NoUpdate);
}

bool TrackRows::isSelected(int row) const {
    return selection_.isRowSelected(row);
}

void TrackRows::setSelected(int row, bool selected) {
    selection_.select(at(row),
                      selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TrackRows::clearSelection() {
    selection_.clearSelection();
}

std::vector<int> TrackRows::selectedRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selection_.selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    // Ranges come in no particular row order, so the rows are sorted and repeats dropped.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TrackRows::selectCurrentOnly() {
    const QModelIndex current = selection_.currentIndex();
    const QModelIndexList selected = selection_.selectedIndexes();
    if (!current.isValid()) {
        if (!selected.isEmpty())
            selection_.clearSelection();
        return;
    }
    // Selecting here emits selectionChanged, which calls this method again; the test ends that
    // second call, as the selection already matches.
    if (selected.size() != 1 || selected.front() != current)
        selection_.select(current, QItemSelectionModel::ClearAndSelect);
}

void TrackRows::setTopRow(int row) {
    // Stored before the signal, so that a receiver that asks for topRow() gets the new value.
    topRow_ = row;
    emit topRowRequested(row);
}

} // namespace kavro
