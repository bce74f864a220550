// Where decoded samples go: the system's default sound output or a raw PCM file (libout123).
//
// A sound output holds a fraction of a second of audio that has been handed to it but not yet
// heard. Ending early drops that audio instead of letting it play out; a pause drops it too but
// keeps it, to be played first when playing goes on. A sound device stays open between plays
// of one format, so that starting the next track costs no new connection to the sound server;
// the end of one stream plays out while the next one is opened, and the next one's audio
// follows it without a gap.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct out123_struct;

namespace kavro::mpegdll {

class Output {
public:
    // Fails with the internal error when libout123 cannot be set up.
    Output();
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Device 2 writes into file (created afresh), any other the default sound output, kept from
    // the last play when it has this format: what it still plays of that play comes first. A
    // sound device of another format is let play out before it closes. Fails with the output
    // error.
    void open(int device, const std::string& file, long rate, int channels);
    // Plays what a pause held back, then bytes. False when the device took less than everything.
    bool play(const void* bytes, size_t count);
    // Silences the device at once, keeping what it had not played yet for the next play().
    void hold();
    // Silences the device at once and forgets what it held: the next play() is heard at once.
    void discard();
    // How long the device will go on playing what it was given.
    std::chrono::nanoseconds unheard() const;
    // A sound device that has started playing: it plays what it holds to the end by itself.
    bool plays_on() const { return live_ && full_known_; }
    // Lets the device play out what it holds; a file is closed.
    void finish();
    // Silences the device at once, dropping what it holds; a file is closed.
    void close();
    // Closes the device whatever it is, dropping what it holds.
    void release();

private:
    int64_t unheard_frames() const;
    void restart_clock();

    out123_struct* handle_ = nullptr;
    bool open_ = false;
    bool live_ = false; // a sound device, which plays in real time, rather than a file
    int device_ = 0;
    int channels_ = 0;
    long rate_ = 0;
    size_t frame_bytes_ = 0;

    // The latest audio written, at most a second of it, as a ring.
    std::vector<unsigned char> recent_;
    size_t recent_end_ = 0;
    size_t recent_filled_ = 0;
    std::vector<unsigned char> held_; // to be played before anything else

    // What the device holds, judged by its blocking: it takes audio without waiting until it
    // is full, and a write that had to wait leaves it full again.
    int64_t written_ = 0;                           // frames since it last started from empty
    std::chrono::steady_clock::time_point started_; // the first of those frames was written
    int64_t capacity_ = 0; // frames it held when a write first had to wait; 0 before that
    int64_t full_at_ = 0;  // frames it held at full_time_, counting later writes
    std::chrono::steady_clock::time_point full_time_;
    bool full_known_ = false; // a write has waited since it started from empty
};

} // namespace kavro::mpegdll
