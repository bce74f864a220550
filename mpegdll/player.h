// The one player of the library: an open stream, its output and the play thread.
//
// The controlling thread calls every member; the play thread only runs run(). Shared between
// them: the decoder (under decoder_mutex_), the thread's Control, and the atomics. The output
// and the playing range belong to the play thread from its start until it has finished.
//
// A play thread that waits inside its device when it is stopped (a sound server that takes no
// audio for a while) is not waited for: it keeps its Control and its output, touches nothing
// else once it sees the stop, and finishes by itself; the next play opens the device afresh.
#pragma once

#include "decoder.h"
#include "output.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kavro::mpegdll {

class Player {
public:
    Player() = default;
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void open(std::unique_ptr<Decoder> decoder);
    void close();
    void play(int32_t start_ms, int32_t end_ms, uint8_t* ended);
    void restart();
    void pause(bool resume);
    void stop();
    void reset();
    void seek(int32_t ms);
    void set_priority(int32_t level) { priority_ = level; }
    void set_output(int32_t device, std::string file);

    int32_t mode() const { return mode_; }
    int32_t position_ms() const;
    int32_t length_ms() const;
    int32_t frequency() const;
    int32_t bitrate();
    int32_t layer();

    // A failure of the play thread not yet reported; reading clears it.
    mpegdll_error take_play_error() { return play_error_.exchange(MPEGDLL_OK); }

private:
    const Decoder& opened() const;
    int64_t to_sample(int32_t ms) const;
    int32_t to_ms(int64_t sample) const;
    // What one play thread shares with the controlling thread; the thread holds it too.
    struct Control {
        std::mutex mutex;
        std::condition_variable changed;
        bool pause_requested = false;
        bool stop_requested = false;
        bool in_device = false; // the thread waits for its output
        bool finished = false;  // the thread touches nothing of the player any more
    };

    void start_thread();
    // Stops the play thread: waits for it to finish, or leaves it to finish alone when it
    // waits in its device.
    void join();
    // join(), then silences what the device still plays and goes back to the opened mode.
    void halt();
    // How a part of the play thread's work ended.
    enum class Outcome { ended, stopped, failed, sought };
    void run(Control& control, Output& output);
    Outcome decode(Control& control, Output& output, uint64_t& seen_seeks);
    Outcome play_out(Control& control, Output& output, uint64_t seen_seeks);
    // Holds the output while a pause is asked for; false on a stop.
    static bool wait_while_paused(Control& control, Output& output);
    // Runs call, which uses the output; false on a stop, after which the thread touches
    // nothing but its Control and its output.
    template <typename Call> static bool in_device(Control& control, Call call);
    void end_playing(Control& control);

    std::unique_ptr<Decoder> decoder_;
    mutable std::mutex decoder_mutex_;
    uint64_t seek_count_ = 0; // under decoder_mutex_; tells the play thread its chunk is stale

    std::shared_ptr<Output> output_; // none before the first play and after a thread was left
    std::thread thread_;
    std::shared_ptr<Control> control_; // of the latest play thread

    std::atomic<int32_t> mode_ = MPEGDLL_MODE_CLOSED;
    std::atomic<int64_t> position_ = 0;
    std::atomic<mpegdll_error> play_error_ = MPEGDLL_OK;
    std::atomic<int32_t> priority_ = 0;

    bool played_ = false;
    int64_t start_sample_ = 0;
    int64_t end_sample_ = 0;
    uint8_t* ended_ = nullptr;
    int32_t device_ = MPEGDLL_DEVICE_DEFAULT;
    std::string file_;
};

} // namespace kavro::mpegdll
