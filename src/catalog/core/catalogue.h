#pragma once

#include "catalog/core/key_index.h"
#include "catalog/core/song.h"
#include "catalog/core/track_list.h"
#include "platform/worker_threads.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace kavro {

class TSong;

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
    // One more record, filled by fill; false, and no record kept, when fill answers false.
    bool makeOne(const std::function<bool(TSong&)>& fill);
    const std::vector<TSong*>& songs() const { return songs_; }

private:
    friend class Catalogue;

    std::vector<TSong*> songs_;
};

// The catalogue owns every track record: its rows and its key index are changed only here, so
// they never disagree, and its end frees the records. The rows' current and selected rows and
// the top row are the view's to change.
class Catalogue {
public:
    Catalogue() = default;
    ~Catalogue();
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    TrackRows& rows() { return rows_; }
    const TrackRows& rows() const { return rows_; }
    // The key index. A large catalogue's first tracks are indexed on a worker of their own, so
    // that the window can show them meanwhile; asking for the index, or changing the catalogue,
    // waits for it.
    const KeyIndex& keys() const;

    // Appends the new records to the rows and the key index, leaving tracks empty. Answers
    // the records added.
    std::vector<TSong*> add(NewTracks& tracks);
    // Takes these rows (any order) out of the rows, the key index and the given list (the
    // selection), then frees their records. Answers the rows the list lost, ascending.
    std::vector<int> remove(std::vector<int> rows, TrackList& list);
    // Frees every record; whatever else refers to them must have let go already.
    void clear();
    // Shows the same tracks in another order.
    void reorder(std::vector<TSong*> songs);

private:
    void awaitKeys() const;

    TrackList rows_{CatalogueRow};
    mutable KeyIndex keys_;
    // Reads only the records' CD IDs and file names, which never change.
    mutable WorkerThreads keysMaker_;
};

} // namespace kavro
