#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace kavro {

class AppState;
class TSong;

// The catalogue owns every track record; records are made and freed only here, so the
// catalogue list, the key index, the selection and the changed flag never disagree.

// Records made for tracks about to join the catalogue; those not added are freed with it.
class NewTracks {
public:
    // fill(i, song, previous) fills the record of track i; previous is the record of track
    // i - 1 when the same thread filled it, else nullptr.
    using Fill = std::function<void(std::size_t i, TSong& song, const TSong* previous)>;

    NewTracks() = default;
    ~NewTracks();
    NewTracks(const NewTracks&) = delete;
    NewTracks& operator=(const NewTracks&) = delete;

    // Makes the records of count more tracks, on a few threads at once when there are many:
    // fill must only read what it is given and change no record but the one it fills.
    void make(std::size_t count, const Fill& fill);
    const std::vector<TSong*>& songs() const { return songs_; }

private:
    friend std::vector<TSong*> AddTracks(AppState& state, NewTracks& tracks);
    friend std::vector<TSong*> AddTracks(AppState& state, const std::function<bool(TSong&)>& next);

    std::vector<TSong*> songs_;
};

// Appends the new records to the catalogue list and the key index, leaving tracks empty; sets
// CatalogueChanged when there were any. Answers the records added.
std::vector<TSong*> AddTracks(AppState& state, NewTracks& tracks);
// The same for new records, each filled by next() until it answers false.
std::vector<TSong*> AddTracks(AppState& state, const std::function<bool(TSong&)>& next);

// Removes these rows of the catalogue list (any order) from the catalogue, the selection and
// the key index, and frees their records; sets CatalogueChanged. A selection that lost rows is
// renumbered and its totals shown again.
void RemoveTracks(AppState& state, std::vector<int> rows);

// Frees every record and empties the catalogue list, the key index and the selection.
void ClearCatalogue(AppState& state);

} // namespace kavro
