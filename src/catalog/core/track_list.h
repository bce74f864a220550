#pragma once

#include <QAbstractListModel>
#include <QItemSelectionModel>

#include <string>
#include <vector>

namespace kavro {

class TSong;

// How a list's selected rows relate to its current row.
enum class RowSelection {
    Several,     // any rows; the current row need not be one of them
    CurrentOnly, // the current row is the one selected row, whatever changed it
};

// The rows of a track list: each row is a track shown through one of its text forms, with a
// current row, selected rows and the row the view should show at its top. Row texts are made
// when they are shown, never stored. Which tracks the rows hold is changed only by the list's
// owner: the selection's TrackList, or the catalogue.
class TrackRows : public QAbstractListModel {
    Q_OBJECT

public:
    using RowTextFn = std::string (*)(const TSong&);

    explicit TrackRows(RowTextFn rowText, RowSelection selection = RowSelection::Several,
                       QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int count() const { return static_cast<int>(rows_.size()); }
    TSong* song(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    const std::vector<TSong*>& songs() const { return rows_; }
    std::string text(int row) const { return rowText_(*song(row)); }
    int find(const TSong* song) const; // -1 when absent
    void refresh(int row);             // the row's track changed
    void refresh(int first, int last); // the tracks of these rows changed; none when last < first

    QItemSelectionModel* selection() { return &selection_; }
    int currentRow() const; // -1 when none
    void setCurrentRow(int row);
    bool isSelected(int row) const;
    void setSelected(int row, bool selected);
    void clearSelection();
    std::vector<int> selectedRows() const; // ascending

    int topRow() const { return topRow_; }
    void setTopRow(int row); // asks the view to scroll

signals:
    void topRowRequested(int row);

protected:
    void append(TSong* song);
    void append(const std::vector<TSong*>& songs); // one insertion for many rows
    void insert(int row, TSong* song);
    void remove(int row);
    void removeRows(std::vector<int> rows); // any order; one reset for many rows
    void assign(std::vector<TSong*> songs); // replaces every row; no current or selected row
    void clear();

private:
    QModelIndex at(int row) const { return index(row, 0); }
    void selectCurrentOnly();

    RowTextFn rowText_;
    std::vector<TSong*> rows_;
    QItemSelectionModel selection_;
    int topRow_ = 0;
};

// Rows whose tracks anyone holding the list may change.
class TrackList : public TrackRows {
public:
    using TrackRows::append;
    using TrackRows::assign;
    using TrackRows::clear;
    using TrackRows::insert;
    using TrackRows::remove;
    using TrackRows::removeRows;
    using TrackRows::TrackRows;
};

} // namespace kavro
