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
    std::lock_guard lock(control_mutex_);
    // Under the lock: the play thread marks its end under it too.
    if (!is_running(mode_))
        fail(MPEGDLL_ERR_MODE);
    pause_requested_ = !resume;
    mode_ = resume ? MPEGDLL_MODE_PLAYING : MPEGDLL_MODE_PAUSED;
    control_changed_.notify_all();
}

void Player::stop() {
    // An end that came just before is no error: the caller could not have seen it yet.
    if (!is_running(mode_) && mode_ != MPEGDLL_MODE_ENDED)
        fail(MPEGDLL_ERR_MODE);
    join();
    mode_ = MPEGDLL_MODE_OPENED;
}

void Player::reset() {
    opened();
    join();
    mode_ = MPEGDLL_MODE_OPENED;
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
    output_.open(device_, file_, decoder_->rate(), decoder_->channels());
    pause_requested_ = false;
    stop_requested_ = false;
    play_error_ = MPEGDLL_OK;
    mode_ = MPEGDLL_MODE_PLAYING;
    try {
        thread_ = std::thread(&Player::run, this);
    } catch (...) {
        output_.close();
        mode_ = MPEGDLL_MODE_OPENED;
        fail(MPEGDLL_ERR_INTERNAL);
    }
}

void Player::join() {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(control_mutex_);
        stop_requested_ = true;
    }
    control_changed_.notify_all();
    thread_.join();
}

void Player::run() {
    apply_thread_priority(priority_);
    uint64_t seen_seeks = 0;
    {
        std::lock_guard lock(decoder_mutex_);
        seen_seeks = seek_count_;
    }
    Outcome outcome = Outcome::ended;
    do {
        outcome = decode(seen_seeks);
        if (outcome == Outcome::ended)
            outcome = play_out(seen_seeks);
    } while (outcome == Outcome::sought);
    if (outcome == Outcome::stopped)
        return;
    if (outcome == Outcome::failed)
        output_.close();
    end_playing();
}

Player::Outcome Player::decode(uint64_t& seen_seeks) {
    // Small writes: a device takes each one as soon as it has room, so a stop, a pause or a
    // seek waits for no more than this much audio.
    const int64_t chunk_samples = std::max<int64_t>(decoder_->rate() / 100, 64);
    std::vector<unsigned char> buffer(static_cast<size_t>(chunk_samples) *
                                      decoder_->bytes_per_sample());
    for (bool finished = false; !finished;) {
        if (!wait_while_paused())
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
        if (seeks != seen_seeks) {
            output_.discard();
            seen_seeks = seeks;
        }
        if (!output_.play(buffer.data(), chunk.bytes)) {
            play_error_ = MPEGDLL_ERR_OUTPUT;
            output_.release(); // opened afresh by the next play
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

bool Player::wait_while_paused() {
    std::unique_lock lock(control_mutex_);
    if (pause_requested_ && !stop_requested_) {
        output_.hold();
        control_changed_.wait(lock, [this] { return !pause_requested_ || stop_requested_; });
    }
    if (!stop_requested_)
        return true;
    output_.close();
    return false;
}

// The end's audio is heard out while a stop, a pause or a seek can still come.
Player::Outcome Player::play_out(uint64_t seen_seeks) {
    for (;;) {
        if (!wait_while_paused())
            return Outcome::stopped;
        {
            std::lock_guard lock(decoder_mutex_);
            if (seek_count_ != seen_seeks)
                return Outcome::sought;
        }
        if (!output_.play(nullptr, 0)) { // what the pause held back
            play_error_ = MPEGDLL_ERR_OUTPUT;
            output_.release();
            return Outcome::failed;
        }
        const auto left = output_.unheard();
        if (left <= std::chrono::nanoseconds::zero())
            break;
        std::unique_lock lock(control_mutex_);
        control_changed_.wait_for(
            lock, std::min<std::chrono::nanoseconds>(left, std::chrono::milliseconds(10)));
    }
    output_.finish();
    return Outcome::ended;
}

void Player::end_playing() {
    std::lock_guard lock(control_mutex_);
    if (stop_requested_)
        return;
    mode_ = MPEGDLL_MODE_ENDED;
    if (ended_)
        std::atomic_ref<uint8_t>(*ended_).store(1, std::memory_order_release);
}

} // namespace kavro::mpegdll
