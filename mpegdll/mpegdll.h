/*
 * mpegdll: a small MPEG audio (layers I, II, III) player library with a C interface.
 *
 * Each thread that calls init() has a player of its own until it calls deinit(), which it must do
 * before it ends: the entries a thread calls act on its player only, and one stream is open at a
 * time per player. So the program's user interface thread plays while worker threads, each with
 * its own player, may measure other streams at the same time. Decoding and output run on each
 * player's own play thread. The entries never print, abort or throw: each one sets the error
 * code that LastError() reports afterwards on the same thread.
 *
 * Units: positions and lengths are milliseconds of decoded audio, rounded down
 * (samples * 1000 / rate). Flags passed by value are int of which only the low byte counts
 * (0 is false, anything else true); flags passed by address are single bytes (0 or 1).
 *
 * Life cycle: init -> [Open -> [SetPriority, SetOutputDevice, Play -> Pause/Stop/Restart/Seek]*
 * -> Close]* -> deinit.
 */
#ifndef MPEGDLL_H
#define MPEGDLL_H

#include <stdint.h>

#if defined(_WIN32)
#if defined(MPEGDLL_BUILD)
#define MPEGDLL_API __declspec(dllexport)
#else
#define MPEGDLL_API __declspec(dllimport)
#endif
#else
#define MPEGDLL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** Error codes of LastError(). */
enum mpegdll_error {
    MPEGDLL_OK = 0,              /**< no error */
    MPEGDLL_ERR_INTERNAL = 1,    /**< decoder could not be set up, or not initialised */
    MPEGDLL_ERR_MODE = 2,        /**< request does not fit the state (nothing open, not playing) */
    MPEGDLL_ERR_INPUT = 3,       /**< input cannot be opened or read, or holds no MPEG audio */
    MPEGDLL_ERR_NONSEEKABLE = 4, /**< seek on a stream that cannot seek */
    MPEGDLL_ERR_OUTPUT = 5       /**< output device cannot be opened or fails while playing */
};

/** Output devices for SetOutputDevice(). */
enum mpegdll_device {
    MPEGDLL_DEVICE_DEFAULT = 0, /**< the system's default sound output */
    MPEGDLL_DEVICE_PCMFILE = 2  /**< raw PCM file: signed 16-bit little-endian, interleaved,
                                     the stream's own rate and channels */
};

/** Player modes of GetPlayerMode(). */
enum mpegdll_mode {
    MPEGDLL_MODE_CLOSED = 0,  /**< no stream open */
    MPEGDLL_MODE_OPENED = 1,  /**< open, not playing (never played, stopped or reset) */
    MPEGDLL_MODE_PLAYING = 2, /**< play thread running */
    MPEGDLL_MODE_PAUSED = 3,  /**< play thread holds */
    MPEGDLL_MODE_ENDED = 4    /**< playback reached its end (or failed while playing) */
};

/*
 * Stream mode callbacks. Each gets the user value given to Open() first. They are called on the
 * thread that calls an entry (Open() reads the whole stream once to measure it) or on the play
 * thread, never two at a time, and must not call back into the library. A stream is seekable
 * when the seek callback is given and the open callback does not set *nonseekable; a stream that
 * is not can only be played from its start, and the restart callback lets it be played again.
 * Offsets and sizes are 32-bit: a stream is at most 2 GiB - 1 bytes.
 */

/** Opens the caller's stream: may set *nonseekable to 1 and *context to its own pointer. */
typedef void (*mpegdll_open_proc)(void* user, uint8_t* nonseekable, void** context);
/** Closes the stream; called once for every call of the open callback. */
typedef void (*mpegdll_close_proc)(void* user, void* context);
/** Rewinds the stream to its start; *res = 1 on success. */
typedef void (*mpegdll_restart_proc)(void* user, void* context, uint8_t* res);
/** Reads up to to_read bytes into buffer, sets *bytes_read (0 at the end) and *res = 1 on
 *  success; *res = 0 is a read error. */
typedef void (*mpegdll_read_proc)(void* user, void* context, void* buffer, int32_t to_read,
                                  int32_t* bytes_read, uint8_t* res);
/** Moves by numbytes from the start (move_method 0), the current position (1) or the end (2);
 *  *res = the new position from the start, or -1 on failure. */
typedef void (*mpegdll_seek_proc)(void* user, void* context, int32_t numbytes, int32_t move_method,
                                  int32_t* res);
/** *res = the stream's size in bytes, or -1 when unknown; used to estimate the length of a
 *  non-seekable stream. */
typedef void (*mpegdll_size_proc)(void* user, void* context, int32_t* res);

/** Sets up the calling thread's player. Returns true (1) on success; on false LastError() tells
 *  why (1). Calling it again on a thread that has its player succeeds and changes nothing. */
MPEGDLL_API int init(void);

/** Closes the calling thread's open stream (stopping playback, also the end still playing) and
 *  releases its player. */
MPEGDLL_API void deinit(void);

/** Opens a stream, closing the one open before. File mode (stream_mode false): filename is a
 *  zero-terminated native path, the callbacks and user are ignored (pass null). Stream mode
 *  (stream_mode true): filename is ignored; open_proc, read_proc and close_proc are required,
 *  the others may be null (no rewind, no seek, unknown size). Reads far enough to know the format
 *  and the exact length. Errors: 1 not initialised, 3 cannot open or read, or no MPEG audio found.
 *  On error nothing is open. */
MPEGDLL_API void Open(const char* filename, int stream_mode, mpegdll_open_proc open_proc,
                      mpegdll_close_proc close_proc, mpegdll_restart_proc restart_proc,
                      mpegdll_read_proc read_proc, mpegdll_seek_proc seek_proc,
                      mpegdll_size_proc size_proc, void* user);

/** Pauses (resume false) or resumes (resume true) playback. A sound output falls silent at
 *  once; the audio it had been given but not yet played is played first on resuming. Error 2
 *  when nothing plays or playback has ended. Pausing while paused and resuming while playing
 *  change nothing. */
MPEGDLL_API void Pause(int resume);

/** Stops playback at once, dropping the audio the output still holds (also the end of a
 *  playback that has ended), and waits for the play thread to finish; the stream stays open and
 *  the play-ended byte is left alone. A play thread held up inside a sound device that takes
 *  no audio is not waited for: it finishes by itself, and the next play opens the device
 *  afresh. Stopping just after playback ended is no error; error 2 when nothing has played
 *  since Open() or the last Stop(). */
MPEGDLL_API void Stop(void);

/** Plays again from the start position of the last Play(), with the same end, device and
 *  play-ended byte (stopping first when playing). Error 2 when nothing is open or Play() has not
 *  succeeded since Open(), 5 when the output cannot be opened. */
MPEGDLL_API void Restart(void);

/** Starts playback on the play thread from start_ms (a negative one is 0) up to end_ms (0, or
 *  any value not above the start: to the end of the stream), through the device chosen by
 *  SetOutputDevice(); playing from the start always gives the samples of a full decode. When
 *  playback ends by itself (end reached, or a failure while playing), the library stores 1 into
 *  *ended with an atomic release store; the caller reads it with std::atomic_ref<uint8_t>
 *  (acquire) and may clear it while nothing plays. ended may be null; it must stay valid until
 *  Close(). Returns 0 on success, else 1 with LastError() 2 (nothing open, already playing) or 5
 *  (the output cannot be opened).
 *
 *  On a sound output the end is reached when the output has all of the audio, which it then
 *  plays out by itself (a fraction of a second), also after Close(). A Play() or Restart() of a
 *  stream with the same rate and channels during that time follows it without a gap, so that a
 *  play list plays sample-continuous through Close(), Open() and Play(). Another format waits
 *  for it to play out. */
MPEGDLL_API int32_t Play(int32_t start_ms, int32_t end_ms, uint8_t* ended);

/** Stores the play thread's priority as a Windows thread priority level (-15 idle, -2 .. 2,
 *  15 time critical). Applied as a nice value where the system lets it be raised, otherwise
 *  ignored; never an error. */
MPEGDLL_API void SetPriority(int32_t priority);

/** Chooses the output for the next Play() or Restart(): device 0 (default sound output) or 2
 *  (raw PCM into filename, created or truncated when playback starts). Other device numbers are
 *  taken as 0. filename may be null for device 0. Never an error; failures show at Play(). */
MPEGDLL_API void SetOutputDevice(int32_t device, const char* filename);

/** Stops playback at once, as Stop() does, and closes the stream; the end of a playback that
 *  has ended plays out (see Play()). Without an open stream it does nothing. */
MPEGDLL_API void Close(void);

/** Sampling rate of the open stream in Hz; 0 and error 2 when nothing is open. */
MPEGDLL_API int32_t GetFrequency(void);

/** Bit rate in kbit/s of the frame last decoded (0 for free format); 0 and error 2 when nothing
 *  is open. */
MPEGDLL_API int32_t GetBitrate(void);

/** MPEG layer (1, 2 or 3) of the open stream; 0 and error 2 when nothing is open. */
MPEGDLL_API int32_t GetLayer(void);

/** Current mode (enum mpegdll_mode). Never an error. */
MPEGDLL_API int32_t GetPlayerMode(void);

/** Position of the audio handed to the output, in milliseconds from the stream's start; 0 and
 *  error 2 when nothing is open. */
MPEGDLL_API int32_t GetCurrentPos(void);

/** Decoded length of the open stream in milliseconds, exactly what a full decode from the start
 *  gives (encoder delay and padding removed where a LAME tag states them). For a non-seekable
 *  stream it is estimated from its headers and size. 0 and error 2 when nothing is open. */
MPEGDLL_API int32_t GetLength(void);

/** Stops playback if any and goes back to the opened mode at the stream's start, clearing an
 *  ended state. Error 2 when nothing is open, 4 when a stream can neither seek nor rewind. */
MPEGDLL_API void ResetPlayerMode(void);

/** Moves the position to ms, clamped to 0 .. GetLength(); playback, when running, goes on from
 *  there at once, the audio the output held being dropped; GetCurrentPos() then reports ms.
 *  Error 2 when nothing is open, 4 for a non-seekable stream. */
MPEGDLL_API void Seek(int32_t ms);

/** Error code (enum mpegdll_error) of the latest entry called. A failure of the play thread while
 *  playing (output lost) is reported once, by the first LastError() after it whose own entry
 *  succeeded. */
MPEGDLL_API int32_t LastError(void);

#ifdef __cplusplus
}
#endif

#endif
