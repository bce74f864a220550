#pragma once

#include <QObject>

#include <vector>

namespace kavro {

class AppState;
class TrackRows;
class TSong;

// The catalogue list as the tools see it: its tracks in the order shown, and each change of
// its rows as it happens. The one place where the tools meet the catalogue's list; they hold
// references to its tracks only between these signals' reports.
class CatalogueWatch : public QObject {
    Q_OBJECT

public:
    explicit CatalogueWatch(AppState& state, QObject* parent = nullptr);

    const std::vector<TSong*>& songs() const;
    int rowOf(const TSong* song) const; // -1 when the track is not in the catalogue

    // Makes the track the catalogue list's current row.
    void setCurrent(const TSong* song);
    // The catalogue list's selected rows become those of these tracks.
    void select(const std::vector<TSong*>& songs);

    // Changes of tracks shown in this list of catalogue tracks are reported as well.
    void followEdits(const TrackRows& list);

signals:
    void inserted(int first, int last);     // new rows, there now
    void aboutToErase(int first, int last); // rows about to go, still there
    // The rows were replaced: the tracks kept moved, others may have gone or come. before is
    // the list as it was.
    void reordered(const std::vector<TSong*>& before);
    void changed();       // after each of the changes above
    void edited(int row); // the names, size or play time of the track in this row changed
    // A track shown in a followed list changed; its catalogue row is not looked for, as the
    // selection renumbers many rows at a time.
    void editedElsewhere(const kavro::TSong* song);
    // The names of some tracks are about to change; edited or editedElsewhere follows.
    void aboutToEdit();

private:
    AppState& state_;
    std::vector<TSong*> before_; // the rows while they are being replaced
};

} // namespace kavro
