#include "player.h"

#include "failure.h"
#include "thread_priority.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace kavro::mpegdll {

namespace {

bool is_running(int32_t mode) {
    return mode == MPEGDLL_MODE_PLAYING || mode == MPEGDLL_MODE_PAUSED;
}

} // namespace

Player::~Player() {
    close();
}

const Decoder& Player::opened() const {
    if (!decoder_)
        fail(MPEGDLL_ERR_MODE);
    return *decoder_;
}

int64_t Player::to_sample(int32_t ms) const {
    // Rounded up, so that the position read back is the one asked for.
    const int64_t rate = opened().rate();
    return (std::max<int64_t>(ms, 0) * rate + 999) / 1000;
}

int32_t Player::to_ms(int64_t sample) const {
    const int64_t ms = sample * 1000 / opened().rate();
    return static_cast<int32_t>(std::min<int64_t>(ms, std::numeric_limits<int32_t>::max()));
}

void Player::open(std::unique_ptr<Decoder> decoder) {
    close();
    decoder_ = std::move(decoder);
    position_ = 0;
    mode_ = MPEGDLL_MODE_OPENED;
}

void Player::close() {
    if (!decoder_)
        return;
    join();
    decoder_.reset();
    mode_ = MPEGDLL_MODE_CLOSED;
    played_ = false;
    ended_ = nullptr;
    play_error_ = MPEGDLL_OK;
}

void Player::play(int32_t start_ms, int32_t end_ms, uint8_t* ended) {
    const int64_t length = opened().length();
    if (is_running(mode_))
        fail(MPEGDLL_ERR_MODE);
    join();
    start_sample_ = std::min(to_sample(start_ms), length);
    // A start before the stream's start is its start, also for the end that means "to the end".
    end_sample_ = end_ms > std::max(start_ms, 0) ? std::min(to_sample(end_ms), length) : length;
    ended_ = ended;
    start_thread();
    played_ = true;
}

void Player::restart() {
    opened();
    if (!played_)
        fail(MPEGDLL_ERR_MODE);
    join();
    mode_ = MPEGDLL_MODE_OPENED;
    start_thread();
}

void Player::pause(bool resume) {
    if (!control_)
        fail(MPEGDLL_ERR_MODE);
    Control& control = *control_;
    std::lock_guard lock(control.mutex);
    // Under the lock: the play thread marks its end under it too.
    if (!is_running(mode_))
        fail(MPEGDLL_ERR_MODE);
    control.pause_requested = !resume;
    mode_ = resume ? MPEGDLL_MODE_PLAYING : MPEGDLL_MODE_PAUSED;
    control.changed.notify_all();
}

void Player::stop() {
    // An end that came just before is no error: the caller could not have seen it yet.
    if (!is_running(mode_) && mode_ != MPEGDLL_MODE_ENDED)
        fail(MPEGDLL_ERR_MODE);
    halt();
}

void Player::reset() {
    opened();
    halt();
    std::lock_guard lock(decoder_mutex_);
    decoder_->rewind();
    ++seek_count_;
    position_ = 0;
}

void Player::seek(int32_t ms) {
    if (!opened().seekable())
        fail(MPEGDLL_ERR_NONSEEKABLE);
    const int64_t sample = to_sample(ms);
    std::lock_guard lock(decoder_mutex_);
    decoder_->seek(sample);
    ++seek_count_;
    position_ = decoder_->tell();
}

void Player::set_output(int32_t device, std::string file) {
    device_ = device;
    file_ = std::move(file);
}

int32_t Player::position_ms() const {
    return to_ms(position_);
}

int32_t Player::length_ms() const {
    return to_ms(opened().length());
}

int32_t Player::frequency() const {
    return static_cast<int32_t>(opened().rate());
}

int32_t Player::bitrate() {
    opened();
    std::lock_guard lock(decoder_mutex_);
    return decoder_->bitrate();
}

int32_t Player::layer() {
    opened();
    std::lock_guard lock(decoder_mutex_);
    return decoder_->layer();
}

void Player::start_thread() {
    {
        std::lock_guard lock(decoder_mutex_);
        if (start_sample_ == 0) {
            if (!decoder_->fresh())
                decoder_->rewind();
        } else if (decoder_->tell() != start_sample_) {
            decoder_->seek(start_sample_);
        }
        ++seek_count_;
        position_ = decoder_->tell();
    }
    if (!output_)
        output_ = std::make_shared<Output>();
    output_->open(device_, file_, decoder_->rate(), decoder_->channels());
    auto control = std::make_shared<Control>();
    play_error_ = MPEGDLL_OK;
    mode_ = MPEGDLL_MODE_PLAYING;
    try {
        thread_ = std::thread([this, control, output = output_] {
            run(*control, *output);
            std::lock_guard lock(control->mutex);
            control->finished = true;
            control->changed.notify_all();
        });
    } catch (...) {
        output_->close();
        mode_ = MPEGDLL_MODE_OPENED;
        fail(MPEGDLL_ERR_INTERNAL);
    }
    control_ = std::move(control);
}

void Player::halt() {
    join();
    // A close leaves the end of playback to be heard; a stop silences it too.
    if (output_)
        output_->discard();
    mode_ = MPEGDLL_MODE_OPENED;
}

void Player::join() {
    if (!thread_.joinable())
        return;
    Control& control = *control_;
    std::unique_lock lock(control.mutex);
    control.stop_requested = true;
    control.changed.notify_all();
    // A device that works takes a chunk once it has played what it holds before it: no more
    // than its buffer, a quarter of a second for libout123's sound servers.
    const auto patience = std::chrono::milliseconds(400);
    if (!control.changed.wait_for(lock, patience, [&] { return control.finished; })) {
        control.changed.wait(lock, [&] { return control.finished || control.in_device; });
        if (!control.finished) {
            lock.unlock();
            thread_.detach();
            output_.reset();
            return;
        }
    }
    lock.unlock();
    thread_.join();
}

template <typename Call> bool Player::in_device(Control& control, Call call) {
    {
        std::lock_guard lock(control.mutex);
        control.in_device = true;
        control.changed.notify_all();
    }
    call();
    std::lock_guard lock(control.mutex);
    control.in_device = false;
    return !control.stop_requested;
}

void Player::run(Control& control, Output& output) {
    apply_thread_priority(priority_);
    uint64_t seen_seeks = 0;
    {
        std::lock_guard lock(decoder_mutex_);
        seen_seeks = seek_count_;
    }
    Outcome outcome = Outcome::ended;
    do {
        outcome = decode(control, output, seen_seeks);
        if (outcome == Outcome::ended)
            outcome = play_out(control, output, seen_seeks);
    } while (outcome == Outcome::sought);
    if (outcome != Outcome::ended)
        output.close();
    if (outcome != Outcome::stopped)
        end_playing(control);
}

Player::Outcome Player::decode(Control& control, Output& output, uint64_t& seen_seeks) {
    // Small writes: a device takes each one as soon as it has room, so a stop, a pause or a
    // seek waits for no more than this much audio.
    const int64_t chunk_samples = std::max<int64_t>(decoder_->rate() / 100, 64);
    std::vector<unsigned char> buffer(static_cast<size_t>(chunk_samples) *
                                      decoder_->bytes_per_sample());
    for (bool finished = false; !finished;) {
        if (!wait_while_paused(control, output))
            return Outcome::stopped;
        Decoder::Chunk chunk;
        uint64_t seeks = 0;
        int64_t after = 0;
        {
            std::lock_guard lock(decoder_mutex_);
            const int64_t left = end_sample_ - decoder_->tell();
            if (left > 0)
                chunk = decoder_->read(buffer.data(), std::min(left, chunk_samples));
            chunk.end = chunk.end || left <= chunk_samples;
            seeks = seek_count_;
            after = decoder_->tell();
        }
        // What the device still holds is from before the seek.
        const bool stale = seeks != seen_seeks;
        seen_seeks = seeks;
        bool played = false;
        if (!in_device(control, [&] {
                if (stale)
                    output.discard();
                played = output.play(buffer.data(), chunk.bytes);
            }))
            return Outcome::stopped;
        if (!played) {
            play_error_ = MPEGDLL_ERR_OUTPUT;
            output.release(); // opened afresh by the next play
            return Outcome::failed;
        }
        {
            std::lock_guard lock(decoder_mutex_);
            // A seek while the chunk was playing has already set the position.
            if (seeks == seek_count_)
                position_ = after;
            finished = chunk.end && seeks == seek_count_;
        }
        if (chunk.error) {
            play_error_ = MPEGDLL_ERR_INPUT;
            return Outcome::failed;
        }
    }
    return Outcome::ended;
}

bool Player::wait_while_paused(Control& control, Output& output) {
    std::unique_lock lock(control.mutex);
    if (control.pause_requested && !control.stop_requested) {
        output.hold();
        control.changed.wait(lock,
                             [&] { return !control.pause_requested || control.stop_requested; });
    }
    return !control.stop_requested;
}

// The end's audio is heard out while a stop, a pause or a seek can still come. A device that
// has started plays it out by itself: playback has ended as soon as it has it all, and the next
// stream's audio, when it comes soon, follows it without a gap.
Player::Outcome Player::play_out(Control& control, Output& output, uint64_t seen_seeks) {
    for (;;) {
        if (!wait_while_paused(control, output))
            return Outcome::stopped;
        {
            std::lock_guard lock(decoder_mutex_);
            if (seek_count_ != seen_seeks)
                return Outcome::sought;
        }
        bool played = false;
        if (!in_device(control,
                       [&] { played = output.play(nullptr, 0); })) // what a pause held back
            return Outcome::stopped;
        if (!played) {
            play_error_ = MPEGDLL_ERR_OUTPUT;
            output.release();
            return Outcome::failed;
        }
        if (output.plays_on())
            return Outcome::ended;
        const auto left = output.unheard();
        if (left <= std::chrono::nanoseconds::zero())
            break;
        std::unique_lock lock(control.mutex);
        control.changed.wait_for(
            lock, std::min<std::chrono::nanoseconds>(left, std::chrono::milliseconds(10)));
    }
    // A device that never filled may not have started: draining starts it.
    if (!in_device(control, [&] { output.finish(); }))
        return Outcome::stopped;
    return Outcome::ended;
}

void Player::end_playing(Control& control) {
    std::lock_guard lock(control.mutex);
    if (control.stop_requested)
        return;
    mode_ = MPEGDLL_MODE_ENDED;
    if (ended_)
        std::atomic_ref<uint8_t>(*ended_).store(1, std::memory_order_release);
}

} // namespace kavro::mpegdll
