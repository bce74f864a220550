/*
 * Shows groups of duplicate tracks as a table, a row per group, and the tracks of the chosen group
 * in a list of their own. find fills the groups from the catalogue and choose copies one group's
 * tracks into that list. The groups hold pointers to catalogue tracks, so the watch's reports of
 * erased and replaced rows lead to drop, which takes the lost tracks out. chosen_ is an index into
 * the groups, or -1 for none, and has to be set anew whenever the groups change.
 */
#include "tools/duplicate_list.h"

#include "catalog/core/display_text.h"
#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "tools/catalogue_watch.h"

#include <algorithm>

namespace kavro {

std::string DuplicateRow(const TSong& song) {
    std::string row = song.CDID.str();
    row += '\t';
    row += TrackTitle(song);
    row += '\t';
    row += song.PlayTime.view();
    row += '\t';
    row += NumberText(song.Size);
    row += '\t';
    row += ShownPath(song.FileName.str());
    return row;
}

// The first track speaks for the whole group, so the group must not be empty.
std::string GroupTitle(const DuplicateGroup& group) {
    const TSong& first = *group.songs.front();
    if (group.kind == DuplicateKind::SameSizeAndTime)
        return "Same size and time: " + NumberText(first.Size) + " bytes, " + first.PlayTime.str();
    return std::string(TrimView(first.Artist.view())) + " - " +
           std::string(TrimView(first.Track.view()));
}

// Only neighbours are compared: tracks on CDs A, A, B give "A, B", but A, B, A would name A twice,
// so the tracks of one CD need to stand together.
std::string GroupCds(const DuplicateGroup& group) {
    std::string cds;
    std::string_view last;
    for (const TSong* song : group.songs) {
        const std::string_view cd = song->CDID.view();
        if (!cds.empty() && cd == last)
            continue;
        if (!cds.empty())
            cds += ", ";
        cds += cd;
        last = cd;
    }
    return cds;
}

DuplicateList::DuplicateList(CatalogueWatch& watch, QObject* parent)
    : QAbstractTableModel(parent), watch_(watch) {
    // The rows are still in the catalogue at this point, so their numbers can be turned into
    // tracks; after the removal they would name others.
    connect(&watch, &CatalogueWatch::aboutToErase, this, [this](int first, int last) {
        std::unordered_set<const TSong*> gone;
        for (int row = first; row <= last; ++row)
            gone.insert(watch_.songs()[static_cast<std::size_t>(row)]);
        drop(gone);
    });
    connect(&watch, &CatalogueWatch::reordered, this, &DuplicateList::dropMissing);
}

void DuplicateList::find() {
    beginResetModel();
    groups_ = FindDuplicates(watch_.songs());
    // The old index would point at an unrelated group among the new ones, so the choice is dropped
    // and its tracks are cleared below.
    chosen_ = -1;
    endResetModel();
    tracks_.clear();
}

void DuplicateList::choose(int group) {
    // A number outside the table, such as -1 from a view without a current row, means no choice
    // and empties the track list.
    chosen_ = group >= 0 && group < rowCount() ? group : -1;
    tracks_.assign(chosen_ >= 0 ? groups_[static_cast<std::size_t>(chosen_)].songs
                                : std::vector<TSong*>());
}

std::string DuplicateList::summary() const {
    // Adds up the group sizes: groups of 2 and 3 tracks give "2 groups of duplicates, 5 tracks".
    std::size_t tracks = 0;
    for (const DuplicateGroup& group : groups_)
        tracks += group.songs.size();
    if (groups_.empty())
        return "No duplicates across CDs found";
    const std::string groups = NumberText(static_cast<std::int32_t>(groups_.size()));
    return groups + (groups_.size() == 1 ? " group" : " groups") + " of duplicates, " +
           NumberText(static_cast<std::int32_t>(tracks)) + " tracks";
}

void DuplicateList::dropMissing() {
    if (groups_.empty())
        return;
    // Begins with the tracks of all groups and strikes out those still in the catalogue, so what
    // remains is missing: with a, b and c in groups and c and a in the catalogue, b is left. The
    // search ends early once nothing remains.
    std::unordered_set<const TSong*> gone;
    for (const DuplicateGroup& group : groups_)
        gone.insert(group.songs.begin(), group.songs.end());
    for (const TSong* song : watch_.songs())
        if (gone.erase(song) && gone.empty())
            break;
    drop(gone);
}

// The groups keep their order; one that no longer spans two CDs goes.
void DuplicateList::drop(const std::unordered_set<const TSong*>& gone) {
    if (gone.empty() || groups_.empty())
        return;
    const DuplicateGroup* chosen =
        chosen_ >= 0 ? &groups_[static_cast<std::size_t>(chosen_)] : nullptr;
    bool touched = false;
    std::vector<DuplicateGroup> kept;
    int keptChosen = -1;
    for (DuplicateGroup& group : groups_) {
        // Lost tracks are matched by address alone; the CD IDs below are read from the tracks that
        // stay.
        const auto end = std::remove_if(group.songs.begin(), group.songs.end(),
                                        [&](const TSong* song) { return gone.contains(song); });
        touched = touched || end != group.songs.end();
        group.songs.erase(end, group.songs.end());
        // Comparing with the first track is enough to find a second CD: tracks on CDs 1, 1, 2 that
        // lose the last one no longer span two. An emptied group gives false as well.
        const bool spans = std::any_of(group.songs.begin(), group.songs.end(), [&](auto* song) {
            return song->CDID.view() != group.songs.front()->CDID.view();
        });
        if (!spans)
            continue;
        // The size before the group is added is its new index: if group 2 was chosen and group 0
        // goes, it becomes 1. If the chosen group itself goes, -1 stays.
        if (&group == chosen)
            keptChosen = static_cast<int>(kept.size());
        kept.push_back(std::move(group));
    }
    if (!touched)
        return;
    beginResetModel();
    groups_ = std::move(kept);
    endResetModel();
    // Comes after the new groups are in place, since choose reads its tracks from them; the track
    // list thus loses the dropped tracks too.
    choose(keptChosen);
}

int DuplicateList::rowCount(const QModelIndex& parent) const {
    // A table has no rows below its cells, so a valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(groups_.size());
}

int DuplicateList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DuplicateList::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const DuplicateGroup& group = groups_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case NamesColumn:
        return DisplayText(GroupTitle(group));
    case TracksColumn:
        return static_cast<int>(group.songs.size());
    default:
        return DisplayText(GroupCds(group));
    }
}

QVariant DuplicateList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* const titles[] = {"Duplicates", "Tracks", "CDs"};
    return section >= 0 && section < ColumnCount ? QString(titles[section]) : QVariant();
}

} // namespace kavro
