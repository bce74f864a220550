// A stand-in for the decoder library: answers the 19 entries from steerable state and records
// every call, so tests can check what the player component asks and in which order. Players of
// several threads may call it at once, as they may call the library: the state is shared under a
// lock, and each thread has the error of its own latest call.

#include "fake_mpegdll_control.h"
#include "mpegdll.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {

struct State {
    std::string calls;
    std::map<std::string, int32_t> errors;
    int initResult = 1;
    int32_t playResult = 0;
    int32_t length = 0;
    int32_t position = 0;
    uint8_t* ended = nullptr;
    void* callbacks[6] = {};
    void* user = nullptr;
};

std::mutex mutex;
State state; // under mutex
thread_local int32_t lastError = 0;
// Each thread's player has a stream open from an Open that succeeded to its Close or deinit.
thread_local bool streamOpen = false;
int openStreams = 0; // under mutex

void CloseStream() {
    if (std::exchange(streamOpen, false))
        --openStreams;
}

// Records a call and sets the error it is steered to report; the state stays locked for the
// rest of the entry.
std::unique_lock<std::mutex> Called(const std::string& entry, const std::string& arguments = "") {
    std::unique_lock lock(mutex);
    state.calls += entry + (arguments.empty() ? "" : "(" + arguments + ")") + "\n";
    const auto error = state.errors.find(entry);
    lastError = error == state.errors.end() ? 0 : error->second;
    return lock;
}

std::unique_lock<std::mutex> Steered() {
    return std::unique_lock(mutex);
}

std::string Text(const char* text) {
    return text ? text : "null";
}

template <class... Numbers> std::string List(Numbers... numbers) {
    std::string list;
    ((list += (list.empty() ? "" : ",") + std::to_string(numbers)), ...);
    return list;
}

} // namespace

int init(void) {
    const auto lock = Called("init");
    return state.initResult;
}

void deinit(void) {
    const auto lock = Called("deinit");
    CloseStream();
}

void Open(const char* filename, int stream_mode, mpegdll_open_proc open_proc,
          mpegdll_close_proc close_proc, mpegdll_restart_proc restart_proc,
          mpegdll_read_proc read_proc, mpegdll_seek_proc seek_proc, mpegdll_size_proc size_proc,
          void* user) {
    const auto lock = Called("Open", Text(filename) + "," + std::to_string(stream_mode));
    void* callbacks[6] = {
        reinterpret_cast<void*>(open_proc),    reinterpret_cast<void*>(close_proc),
        reinterpret_cast<void*>(restart_proc), reinterpret_cast<void*>(read_proc),
        reinterpret_cast<void*>(seek_proc),    reinterpret_cast<void*>(size_proc)};
    for (int i = 0; i < 6; ++i)
        state.callbacks[i] = callbacks[i];
    state.user = user;
    CloseStream();
    if (lastError == 0 && !std::exchange(streamOpen, true))
        ++openStreams;
}

void Pause(int resume) {
    const auto lock = Called("Pause", List(resume));
}
void Stop(void) {
    const auto lock = Called("Stop");
}
void Restart(void) {
    const auto lock = Called("Restart");
}

int32_t Play(int32_t start_ms, int32_t end_ms, uint8_t* ended) {
    const auto lock = Called("Play", List(start_ms, end_ms));
    state.ended = ended;
    return state.playResult;
}

void SetPriority(int32_t priority) {
    const auto lock = Called("SetPriority", List(priority));
}

void SetOutputDevice(int32_t device, const char* filename) {
    const auto lock = Called("SetOutputDevice", std::to_string(device) + "," + Text(filename));
}

void Close(void) {
    const auto lock = Called("Close");
    CloseStream();
}

int32_t GetFrequency(void) {
    const auto lock = Called("GetFrequency");
    return 44100;
}

int32_t GetBitrate(void) {
    const auto lock = Called("GetBitrate");
    return 128;
}

int32_t GetLayer(void) {
    const auto lock = Called("GetLayer");
    return 3;
}

int32_t GetPlayerMode(void) {
    const auto lock = Called("GetPlayerMode");
    return MPEGDLL_MODE_CLOSED;
}

int32_t GetCurrentPos(void) {
    const auto lock = Called("GetCurrentPos");
    return state.position;
}

int32_t GetLength(void) {
    const auto lock = Called("GetLength");
    return state.length;
}

void ResetPlayerMode(void) {
    const auto lock = Called("ResetPlayerMode");
}
void Seek(int32_t ms) {
    const auto lock = Called("Seek", List(ms));
}

// Reports, and does not change, the error of the latest call.
int32_t LastError(void) {
    const auto lock = Steered();
    state.calls += "LastError\n";
    return lastError;
}

FAKE_API void fake_Reset() {
    const auto lock = Steered();
    state = State{};
    lastError = 0;
}
FAKE_API void fake_ClearCalls() {
    const auto lock = Steered();
    state.calls.clear();
}
FAKE_API void fake_SetError(const char* entry, int32_t code) {
    const auto lock = Steered();
    state.errors[entry] = code;
}
FAKE_API void fake_SetInitResult(int32_t result) {
    const auto lock = Steered();
    state.initResult = result;
}
FAKE_API void fake_SetPlayResult(int32_t result) {
    const auto lock = Steered();
    state.playResult = result;
}
FAKE_API void fake_SetLength(int32_t ms) {
    const auto lock = Steered();
    state.length = ms;
}
FAKE_API void fake_SetPosition(int32_t ms) {
    const auto lock = Steered();
    state.position = ms;
}

FAKE_API int fake_EndPlay() {
    const auto lock = Steered();
    if (!state.ended)
        return 0;
    std::atomic_ref<uint8_t>(*state.ended).store(1, std::memory_order_release);
    return 1;
}

FAKE_API const char* fake_Calls() {
    const auto lock = Steered();
    return state.calls.c_str();
}
FAKE_API void* fake_StreamCallback(int index) {
    const auto lock = Steered();
    return state.callbacks[index];
}
FAKE_API int fake_OpenStreams() {
    const auto lock = Steered();
    return openStreams;
}
FAKE_API void* fake_StreamUser() {
    const auto lock = Steered();
    return state.user;
}
