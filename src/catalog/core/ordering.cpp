/*
 * Puts the catalogue's tracks into one of four orders and shows them. A sort request goes through
 * SortCatalogue to SortedTracks, which builds a text key for each track and lets KeySort order
 * them, and then to ShowInOrder, which refills the list and brings the current track back into
 * view. state.CurrentOrder decides whether there is anything to do, so code that must sort again
 * first sets it to a value the requested order cannot equal. Two tables translate sort box entries
 * and list columns to orders and back.
 */
#include "catalog/core/ordering.h"

#include "catalog/core/app_state.h"
#include "catalog/core/key_sort.h"
#include "catalog/core/text.h"

#include <algorithm>

namespace kavro {
namespace {

// Indexed by sort box entry. ByCD and ByPlayTime stand the other way round in ColumnOrders, so an
// index into one table is no use in the other.
constexpr Order SortBoxOrders[] = {ByArtist, ByAlbumTrack, ByCD, ByPlayTime};
// The catalogue row's columns: artist, album and track, play time, CD ID.
constexpr Order ColumnOrders[] = {ByArtist, ByAlbumTrack, ByPlayTime, ByCD};

void AppendSortKey(const TSong& song, SortKeyKind kind, std::string& keys) {
    switch (kind) {
    case SortKeyKind::Artist:
        AppendNameKey(song, keys);
        keys += song.CDID.view();
        break;
    case SortKeyKind::AlbumTrack: {
        const std::string_view track = song.Track.view().substr(0, 40);
        keys += track;
        // Padding to 40 makes the CD ID start at the same place in each key: "Help" gets 36
        // blanks. Otherwise CD IDs would be compared with the ends of longer titles.
        keys.append(40 - track.size(), ' ');
        keys += song.CDID.view();
        break;
    }
    case SortKeyKind::PlayTime:
        keys += song.PlayTime.view();
        AppendNameKey(song, keys);
        keys += song.CDID.view();
        break;
    case SortKeyKind::CD:
        keys += song.CDID.view();
        // Relies on a CD ID of at most 20 characters: the unsigned difference would wrap round
        // below zero.
        keys.append(20 - song.CDID.view().size(), ' ');
        AppendNameKey(song, keys);
        break;
    case SortKeyKind::ArtistFileOrder:
        AppendNameKey(song, keys);
        break;
    }
}

SortKeyKind KindOf(Order order) {
    switch (order) {
    case ByAlbumTrack:
        return SortKeyKind::AlbumTrack;
    case ByPlayTime:
        return SortKeyKind::PlayTime;
    case ByCD:
        return SortKeyKind::CD;
    default:
        return SortKeyKind::Artist;
    }
}

// Shows the catalogue's tracks, sorted for an order, in it.
void ShowInOrder(AppState& state, Order order, std::vector<TSong*> sorted) {
    state.CurrentOrder = order;
    state.notifyOrderShown();
    const int current = state.all.currentRow();
    // Remembered by pointer, as row numbers mean other tracks after the reorder.
    const TSong* currentSong = current >= 0 ? state.all.song(current) : nullptr;
    if (state.ReversedSort)
        std::reverse(sorted.begin(), sorted.end());
    int row = -1;
    if (currentSong) {
        auto it = std::find(sorted.begin(), sorted.end(), currentSong);
        row = it == sorted.end() ? -1 : static_cast<int>(it - sorted.begin());
    }
    state.catalogue.reorder(std::move(sorted));
    if (row >= 0) {
        state.all.setCurrentRow(row);
        state.all.setTopRow(row);
        state.all.setSelected(row, true);
    }
}

} // namespace

std::vector<TSong*> SortedTracks(const std::vector<TSong*>& songs, SortKeyKind kind) {
    const KeySort sort(
        songs.size(),
        [&](std::size_t i, std::string& keys) { AppendSortKey(*songs[i], kind, keys); },
        KeySort::EqualKeys::Reversed);
    std::vector<TSong*> sorted;
    sorted.reserve(songs.size());
    for (std::size_t n = 0; n < sort.size(); ++n)
        sorted.push_back(songs[sort.item(n)]);
    return sorted;
}

void SortCatalogue(AppState& state, Order order) {
    if (order != state.CurrentOrder)
        ShowInOrder(state, order, SortedTracks(state.all.songs(), KindOf(order)));
}

void ResortCatalogue(AppState& state) {
    const Order order = state.CurrentOrder;
    // Lets SortCatalogue get past its test for the order already shown. If order is NoOrder too,
    // the two are equal and nothing is sorted.
    state.CurrentOrder = NoOrder;
    SortCatalogue(state, order);
}

void SortByArtistForced(AppState& state) {
    state.CurrentOrder = ForcedOrder;
    SortCatalogue(state, ByArtist);
}

void SortByArtistForced(AppState& state, std::vector<TSong*> byArtist) {
    // ShowInOrder still applies ReversedSort, so byArtist must come in unreversed.
    ShowInOrder(state, ByArtist, std::move(byArtist));
}

void ReverseOrder(AppState& state) {
    state.ReversedSort = !state.ReversedSort;
    // Needed even though ShowInOrder notifies too: with no order applied yet, ResortCatalogue
    // never gets that far.
    state.notifyOrderShown();
    ResortCatalogue(state);
}

void SortByBoxEntry(AppState& state, int entry) {
    if (entry >= 0 && entry < 4)
        SortCatalogue(state, SortBoxOrders[entry]);
}

int SortBoxEntry(Order order) {
    for (int entry = 0; entry < 4; ++entry)
        if (SortBoxOrders[entry] == order)
            return entry;
    return -1;
}

Order ColumnOrder(int column) {
    return column >= 0 && column < 4 ? ColumnOrders[column] : NoOrder;
}

int OrderColumn(Order order) {
    for (int column = 0; column < 4; ++column)
        if (ColumnOrders[column] == order)
            return column;
    return -1;
}

void SortByColumn(AppState& state, int column) {
    const Order order = ColumnOrder(column);
    if (order == NoOrder)
        return;
    if (order == state.CurrentOrder)
        ReverseOrder(state);
    else
        SortCatalogue(state, order);
}

} // namespace kavro
