#include "tools/catalogue_filter.h"

#include "catalog/core/song.h"
#include "catalog/core/text.h"
#include "platform/memory.h"
#include "selection/selection_drag.h"
#include "tools/catalogue_watch.h"
#include "tools/filter_scan.h"

#include <exception>

namespace kavro {
namespace {

// Hands work done on another thread to the window's thread, where apply runs once its events
// come to it; a failure is thrown there, in the program's error box.
template <typename Apply> void Answer(QObject* receiver, Apply apply) {
    QMetaObject::invokeMethod(receiver, std::move(apply), Qt::QueuedConnection);
}

template <typename Work> void Caught(QObject* receiver, Work work) {
    try {
        work();
    } catch (...) {
        Answer(receiver, [failure = std::current_exception()] { std::rethrow_exception(failure); });
    }
}

} // namespace

std::string FilterTotalText(std::size_t shown, std::size_t all) {
    return std::to_string(shown) + " of " + std::to_string(all) + " tracks";
}

CatalogueFilter::CatalogueFilter(CatalogueWatch& watch, std::size_t backgroundFrom, QObject* parent)
    : QObject(parent), watch_(watch), backgroundFrom_(backgroundFrom) {
    watch.followEdits(shown_);
    connect(shown_.selection(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    watch_.setCurrent(shown_.song(current.row()));
            });
    follow();
    resume();
}

CatalogueFilter::~CatalogueFilter() {
    pause();
}

bool CatalogueFilter::inBackground() const {
    return watch_.songs().size() >= backgroundFrom_;
}

void CatalogueFilter::setText(std::string_view text) {
    std::vector<std::string> words = FilterWords(text);
    if (words == words_ && stale_)
        return;
    words_ = std::move(words);
    lookJob_.stop();
    looking_ = false;
    ++lookCount_;
    if (words_.empty()) {
        stale_ = newText_ = false;
        if (active_)
            watch_.select(SelectedTracks(shown_));
        shown_.clear();
        if (std::exchange(active_, false))
            emit activeChanged(false);
        return;
    }
    stale_ = newText_ = true;
    resume();
}

// Each change stops the work reading the tracks or the index before it is made, and starts it
// again once it is made.
void CatalogueFilter::follow() {
    connect(&watch_, &CatalogueWatch::inserted, this, [this](int first, int last) {
        pause();
        const auto count = static_cast<std::size_t>(last - first + 1);
        // A catalogue loaded or a large part added is indexed anew, in the background.
        if (inBackground() && count > watch_.songs().size() / 8)
            index_ = Index::Missing;
        if (index_ == Index::Ready)
            names_.insert(watch_.songs(), static_cast<std::size_t>(first), count);
    });
    connect(&watch_, &CatalogueWatch::aboutToErase, this, [this](int first, int last) {
        pause();
        if (index_ == Index::Ready)
            names_.erase(static_cast<std::size_t>(first),
                         static_cast<std::size_t>(last - first + 1));
        const std::vector<TSong*>& songs = watch_.songs();
        dropShown({songs.begin() + first, songs.begin() + last + 1});
    });
    connect(&watch_, &CatalogueWatch::reordered, this, [this](const std::vector<TSong*>& before) {
        pause();
        if (index_ == Index::Ready) {
            names_.reorder(before, watch_.songs());
            ReleaseFreeMemory();
        }
        if (before.size() != watch_.songs().size())
            keepShownOf(watch_.songs());
    });
    // The rows shown never name a track that has left the catalogue, and take in new ones.
    connect(&watch_, &CatalogueWatch::changed, this, [this] {
        stale_ = !words_.empty();
        resume();
    });
    connect(&watch_, &CatalogueWatch::aboutToEdit, this, [this] {
        pause();
        // Whatever the command goes on to change, the work starts again once it has ended.
        Answer(this, [this] { resume(); });
    });
    connect(&watch_, &CatalogueWatch::edited, this, [this](int row) {
        pause();
        if (index_ == Index::Ready)
            names_.refresh(watch_.songs(), static_cast<std::size_t>(row));
        resume();
    });
    connect(&watch_, &CatalogueWatch::editedElsewhere, this, [this](const TSong* song) {
        pause();
        if (index_ == Index::Ready)
            edited_.insert(song);
        resume();
    });
}

void CatalogueFilter::pause() {
    lookJob_.stop();
    buildJob_.stop();
    looking_ = false;
    ++lookCount_;
    ++buildCount_;
    if (index_ == Index::Building)
        index_ = Index::Missing;
}

void CatalogueFilter::resume() {
    // In the background, the index is made once the command changing the catalogue has ended,
    // so that it does not take processors from the rest of a load or an import.
    if (index_ == Index::Missing && !inBackground())
        build();
    else if (index_ == Index::Missing && !buildAsked_) {
        buildAsked_ = true;
        Answer(this, [this] {
            buildAsked_ = false;
            if (index_ == Index::Missing)
                build();
        });
    }
    if (stale_ && !looking_)
        look();
}

void CatalogueFilter::build() {
    edited_.clear();
    if (!inBackground()) {
        names_.assign(watch_.songs());
        index_ = Index::Ready;
        return;
    }
    names_ = FilterIndex();
    index_ = Index::Building;
    const std::uint64_t count = ++buildCount_;
    buildJob_.start([this, count, songs = watch_.songs()](std::stop_token stop) {
        Caught(this, [&] {
            auto built = std::make_shared<FilterIndex>();
            if (!built->assign(songs, stop))
                return;
            Answer(this, [this, count, built] {
                if (count != buildCount_)
                    return;
                names_ = std::move(*built);
                index_ = Index::Ready;
                ReleaseFreeMemory(); // what the index needed only while it was made
            });
        });
    });
}

void CatalogueFilter::look() {
    refreshEdited();
    if (!inBackground()) {
        show(names_.matching(words_));
        return;
    }
    looking_ = true;
    const std::uint64_t count = ++lookCount_;
    // Runs find on the look's worker and answers with the rows it finds, unless stopped.
    auto start = [this, count](auto find) {
        lookJob_.start([this, count, find = std::move(find)](std::stop_token stop) {
            Caught(this, [&] {
                std::vector<std::uint32_t> rows = find(stop);
                if (stop.stop_requested())
                    return;
                Answer(this, [this, count,
                              rows = std::make_shared<const std::vector<std::uint32_t>>(
                                  std::move(rows))] {
                    if (count != lookCount_)
                        return;
                    looking_ = false;
                    show(*rows);
                });
            });
        });
    };
    if (index_ == Index::Ready)
        start(
            [this, words = words_](std::stop_token stop) { return names_.matching(words, stop); });
    else
        start([words = words_, songs = watch_.songs()](std::stop_token stop) {
            return ScanMatching(songs, words, stop);
        });
}

// Tracks changed through the selection or the rows shown are indexed anew in one pass over
// the catalogue, when the filter next looks.
void CatalogueFilter::refreshEdited() {
    if (edited_.empty() || index_ != Index::Ready)
        return;
    const std::vector<TSong*>& songs = watch_.songs();
    for (std::size_t row = 0; row < songs.size(); ++row)
        if (edited_.contains(songs[row]))
            names_.refresh(songs, row);
    edited_.clear();
}

void CatalogueFilter::show(const std::vector<std::uint32_t>& rows) {
    stale_ = false;
    const int current = shown_.currentRow();
    const TSong* currentSong = current >= 0 && !newText_ ? shown_.song(current) : nullptr;
    const std::vector<TSong*>& songs = watch_.songs();
    std::vector<TSong*> shown(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        shown[i] = songs[rows[i]];
    shown_.assign(std::move(shown));
    // The track that was current stays current and in view, as a new order keeps it; a new
    // text shows its rows from the top, with none chosen yet.
    if (const int row = currentSong ? shown_.find(currentSong) : -1; row >= 0) {
        shown_.setCurrentRow(row);
        shown_.setSelected(row, true);
        shown_.setTopRow(row);
    }
    newText_ = false;
    emit totalChanged(totalText());
    if (!std::exchange(active_, true))
        emit activeChanged(true);
}

void CatalogueFilter::dropShown(const std::unordered_set<const TSong*>& gone) {
    std::vector<int> rows;
    for (int row = 0; row < shown_.count(); ++row)
        if (gone.contains(shown_.song(row)))
            rows.push_back(row);
    shown_.removeRows(std::move(rows));
}

void CatalogueFilter::keepShownOf(const std::vector<TSong*>& songs) {
    if (shown_.count() == 0)
        return;
    std::unordered_set<const TSong*> gone(shown_.songs().begin(), shown_.songs().end());
    for (const TSong* song : songs)
        if (gone.erase(song) > 0 && gone.empty())
            break;
    dropShown(gone);
}

std::string CatalogueFilter::totalText() const {
    return FilterTotalText(static_cast<std::size_t>(shown_.count()), watch_.songs().size());
}

} // namespace kavro
