// The 19 C entry points. Each thread that calls init() gets a player of its own, which only
// that thread's calls reach, so no lock is needed between threads; every failure becomes the code
// that LastError() reports afterwards, and nothing escapes into the caller.
#include "mpegdll.h"

#include "decoder.h"
#include "failure.h"
#include "player.h"

#include <mpg123.h>

#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace {

using kavro::mpegdll::Decoder;
using kavro::mpegdll::fail;
using kavro::mpegdll::Failure;
using kavro::mpegdll::Player;
using kavro::mpegdll::StreamCallbacks;

// A plain pointer, not an object with a destructor: thread-local destructors would keep the
// library mapped after its last unload.
thread_local Player* player = nullptr;
// Result of this thread's latest entry other than LastError(), which reads it and leaves it as it
// is.
thread_local int32_t last_error = MPEGDLL_OK;

// mpg123_init() serves the whole process, while init() may run on several threads at once.
std::mutex setup_mutex;
bool decoder_ready = false; // under setup_mutex

// Entries that need a player go through here, so a call before init() or after deinit() ends with
// the internal error instead of a null dereference.
Player& the_player() {
    if (!player)
        fail(MPEGDLL_ERR_INTERNAL);
    return *player;
}

// Only the low byte counts: 0x100 is false, 0x101 is true.
bool flag(int value) {
    return (value & 0xff) != 0;
}

// Runs one entry's work and sets last_error to match. The error is cleared only once the action
// has returned; when it throws, the caller gets the failed value, so that value has to be one the
// entry's contract reads as failure or as nothing known.
template <typename Result, typename Action> Result answer(Result failed, Action action) {
    try {
        Result result = action();
        last_error = MPEGDLL_OK;
        return result;
    } catch (const Failure& failure) {
        last_error = failure.code;
    } catch (...) { // out of memory, no thread
        last_error = MPEGDLL_ERR_INTERNAL;
    }
    return failed;
}

// For entries that return nothing: the 0 only satisfies answer() and is dropped, leaving
// last_error as the sole sign of failure.
template <typename Action> void run(Action action) {
    answer(0, [&] {
        action();
        return 0;
    });
}

} // namespace

extern "C" {

MPEGDLL_API int init(void) {
    return answer(0, [] {
        if (!player) {
            {
                std::lock_guard lock(setup_mutex);
                // A failure throws before the flag is set, and unwinding releases the lock, so a
                // later init() tries again.
                if (!decoder_ready && mpg123_init() != MPG123_OK)
                    fail(MPEGDLL_ERR_INTERNAL);
                decoder_ready = true;
            }
            player = new Player();
        }
        return 1;
    });
}

MPEGDLL_API void deinit(void) {
    // The pointer is cleared before the player is destroyed. Without a player this deletes null,
    // which does nothing and counts as success.
    run([] { delete std::exchange(player, nullptr); });
}

MPEGDLL_API void Open(const char* filename, int stream_mode, mpegdll_open_proc open_proc,
                      mpegdll_close_proc close_proc, mpegdll_restart_proc restart_proc,
                      mpegdll_read_proc read_proc, mpegdll_seek_proc seek_proc,
                      mpegdll_size_proc size_proc, void* user) {
    run([&] {
        Player& p = the_player();
        // The old stream goes before the new source is tried, so a failed open does not leave the
        // previous one in place.
        p.close();
        if (flag(stream_mode)) {
            p.open(Decoder::open_stream(StreamCallbacks{open_proc, close_proc, restart_proc,
                                                        read_proc, seek_proc, size_proc, user}));
        } else {
            if (!filename)
                fail(MPEGDLL_ERR_INPUT);
            p.open(Decoder::open_file(filename));
        }
    });
}

MPEGDLL_API void Pause(int resume) {
    run([&] { the_player().pause(flag(resume)); });
}

MPEGDLL_API void Stop(void) {
    run([] { the_player().stop(); });
}

MPEGDLL_API void Restart(void) {
    run([] { the_player().restart(); });
}

MPEGDLL_API int32_t Play(int32_t start_ms, int32_t end_ms, uint8_t* ended) {
    // Here 1 means failure and 0 success, the reverse of init().
    return answer(1, [&] {
        the_player().play(start_ms, end_ms, ended);
        return 0;
    });
}

MPEGDLL_API void SetPriority(int32_t priority) {
    run([&] { the_player().set_priority(priority); });
}

MPEGDLL_API void SetOutputDevice(int32_t device, const char* filename) {
    run([&] { the_player().set_output(device, filename ? filename : ""); });
}

MPEGDLL_API void Close(void) {
    run([] { the_player().close(); });
}

MPEGDLL_API int32_t GetFrequency(void) {
    return answer(0, [] { return the_player().frequency(); });
}

MPEGDLL_API int32_t GetBitrate(void) {
    return answer(0, [] { return the_player().bitrate(); });
}

MPEGDLL_API int32_t GetLayer(void) {
    return answer(0, [] { return the_player().layer(); });
}

MPEGDLL_API int32_t GetPlayerMode(void) {
    // Tests the pointer itself rather than calling the_player(), so a thread without a player
    // reads as closed with no error. The result type is spelled out because it would otherwise be
    // deduced as the enum.
    return answer<int32_t>(MPEGDLL_MODE_CLOSED, [] { return player ? player->mode() : 0; });
}

MPEGDLL_API int32_t GetCurrentPos(void) {
    return answer(0, [] { return the_player().position_ms(); });
}

MPEGDLL_API int32_t GetLength(void) {
    return answer(0, [] { return the_player().length_ms(); });
}

MPEGDLL_API void ResetPlayerMode(void) {
    run([] { the_player().reset(); });
}

MPEGDLL_API void Seek(int32_t ms) {
    run([&] { the_player().seek(ms); });
}

// Stays outside answer(), which would overwrite the code being asked for. The play thread's error
// is taken only when the last entry succeeded: if Pause() has just failed with 2, this returns 2
// and the playback failure waits for a later call.
MPEGDLL_API int32_t LastError(void) {
    const int32_t code = last_error;
    return code == MPEGDLL_OK && player ? player->take_play_error() : code;
}

} // extern "C"
