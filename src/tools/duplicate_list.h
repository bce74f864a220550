#pragma once

#include "catalog/core/track_list.h"
#include "tools/duplicates.h"

#include <QAbstractTableModel>

#include <string>
#include <unordered_set>
#include <vector>

namespace kavro {

class CatalogueWatch;

// A track as the duplicates list shows it: CD, title, play time, size and file.
std::string DuplicateRow(const TSong& song);

// The duplicates found in the catalogue, a row per group (its names, its number of tracks and
// its CDs), and the tracks of the chosen group as a list of catalogue tracks that can be
// dragged into the selection. Tracks leave their groups the moment they leave the catalogue.
class DuplicateList : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NamesColumn, TracksColumn, CdsColumn, ColumnCount };

    explicit DuplicateList(CatalogueWatch& watch, QObject* parent = nullptr);

    void find();            // in the catalogue as it is now
    void choose(int group); // -1 for none
    int chosen() const { return chosen_; }
    TrackList& tracks() { return tracks_; }
    std::string summary() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void drop(const std::unordered_set<const TSong*>& gone);
    void dropMissing();

    CatalogueWatch& watch_;
    std::vector<DuplicateGroup> groups_;
    int chosen_ = -1;
    TrackList tracks_{DuplicateRow};
};

// A group's names as the list shows them, and its CDs, each once, in order.
std::string GroupTitle(const DuplicateGroup& group);
std::string GroupCds(const DuplicateGroup& group);

} // namespace kavro
