#pragma once

#include <vector>

namespace kavro {

class AppState;
class TSong;

// The catalogue orders; values as the program has always numbered them.
enum Order : int {
    NoOrder = 0,
    ByArtist = 1,
    ByAlbumTrack = 2,
    ByPlayTime = 3,
    ByCD = 4,
    ForcedOrder = 255, // no order: the next sort re-fills the list whatever it shows
};

// What tracks are sorted by: an order of the list, or the catalogue file's NameKey.
enum class SortKeyKind { Artist, AlbumTrack, PlayTime, CD, ArtistFileOrder };

// The tracks sorted by key without regard to case. Tracks with equal keys come out in the
// reverse of their order in songs.
std::vector<TSong*> SortedTracks(const std::vector<TSong*>& songs, SortKeyKind kind);

// Shows the catalogue in an order (ByArtist ...); nothing when it is shown in it already.
void SortCatalogue(AppState& state, Order order);
// Sorts again in the order shown; nothing when none has been applied.
void ResortCatalogue(AppState& state);
// Sorts by artist and re-fills the list whatever order it shows.
void SortByArtistForced(AppState& state);
// The same with the catalogue's tracks sorted already, as SortedTracks answers them for
// SortKeyKind::Artist.
void SortByArtistForced(AppState& state, std::vector<TSong*> byArtist);

// Commands.
void ReverseOrder(AppState& state);
void SortByBoxEntry(AppState& state, int entry); // entry of the sort box, -1 for none

// The sort box entry for an order, and back.
int SortBoxEntry(Order order);

// The columns of the catalogue list, from 0, and the order each stands for: artist, album and
// track, play time, CD (NoOrder for none); -1 for an order without a column.
Order ColumnOrder(int column);
int OrderColumn(Order order);

// A click on a column of the catalogue's header shows the catalogue in that column's order, as
// the menu's order does; a click on the column whose order is shown reverses it, as "Reversed"
// does.
void SortByColumn(AppState& state, int column);

} // namespace kavro
