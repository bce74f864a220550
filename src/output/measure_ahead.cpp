#include "output/measure_ahead.h"

#include "platform/files.h"
#include "player/mpeg_player.h"

#include <QThread>

#include <algorithm>
#include <memory>

namespace kavro {
namespace {

constexpr unsigned MostThreads = 8;
// How far the workers may run ahead of the tracks taken, per worker: enough that none waits
// for a slow file of another, little enough that a walk ended early wastes little.
constexpr std::size_t AheadPerThread = 16;

} // namespace

unsigned MeasuringThreads() {
    // The cores this process may run on, not all the machine's.
    return std::clamp(static_cast<unsigned>(QThread::idealThreadCount()), 1u, MostThreads);
}

MeasureAhead::MeasureAhead(const TMPEGPlayer& player, std::size_t first, std::size_t count,
                           FindTrackFile find, unsigned threads)
    : pathToDLL_(player.PathToDLL()), end_(count), find_(std::move(find)),
      slots_(std::max(threads, 1u) * AheadPerThread), next_(first), taken_(first) {
    const std::size_t workers = std::min<std::size_t>(threads, end_ > first ? end_ - first : 0);
    for (std::size_t w = 0; w < workers; ++w)
        workers_.start([this](const std::stop_token& stop) { work(stop); });
}

FileMeasure MeasureAhead::take(std::size_t i) {
    std::unique_lock lock(mutex_);
    if (i != taken_ || i >= end_ || workers_.size() == 0)
        return {};
    Slot& slot = slots_[i % slots_.size()];
    changed_.wait(lock, [&] { return slot.ready && slot.track == i; });
    FileMeasure measure = std::move(slot.measure);
    slot.ready = false;
    ++taken_;
    lock.unlock();
    changed_.notify_all();
    return measure;
}

void MeasureAhead::work(const std::stop_token& stop) {
    // A player of this thread's own: the library gives each thread that sets it up a player.
    std::unique_ptr<TMPEGPlayer> player = std::make_unique<TMPEGPlayer>();
    player->SetPathToDLL(pathToDLL_);
    if (player->TryLoadDLL())
        player.reset(); // its tracks are measured the usual way
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, stop, [&] { return next_ >= end_ || next_ < taken_ + slots_.size(); });
        if (stop.stop_requested() || next_ >= end_)
            break;
        const std::size_t i = next_++;
        lock.unlock();
        FileMeasure found;
        try {
            found = measure(player.get(), i);
        } catch (...) { // out of memory: the track is measured the usual way
            found = {};
        }
        lock.lock();
        Slot& slot = slots_[i % slots_.size()];
        slot.track = i;
        slot.measure = std::move(found);
        slot.ready = true;
        lock.unlock();
        changed_.notify_all();
    }
    // The measures are taken; the thread and its player end here, whatever the library says.
    if (player)
        static_cast<void>(player->TryUnloadDLL());
}

FileMeasure MeasureAhead::measure(TMPEGPlayer* player, std::size_t i) const {
    FileMeasure result;
    if (!player)
        return result;
    std::optional<std::string> path = find_(i);
    if (!path)
        return result;
    result.path = std::move(*path);
    const std::optional<FileStamp> stamp = StampOf(result.path);
    if (!stamp) // gone since it was found
        return result;
    result.found = true;
    result.stamp = *stamp;
    if (stamp->size <= 0)
        return result;
    // A file the player cannot open is measured as not opened, as its own Open would find it.
    if (player->TrySetStreamName(result.path) || player->TryOpen())
        return result;
    result.opened = true;
    result.lengthMs = player->StreamLength();
    // No file stays open between files, its disc held; the length is taken already, and a
    // failed close leaves nothing open either.
    static_cast<void>(player->TryClose());
    return result;
}

} // namespace kavro
