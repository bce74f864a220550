// A stand-in for the decoder library: answers the 19 entries from steerable state and records
// every call, so tests can check what the player component asks and in which order.

#include "fake_mpegdll_control.h"
#include "mpegdll.h"

#include <atomic>
#include <map>
#include <string>

#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {

struct State {
    std::string calls;
    std::map<std::string, int32_t> errors;
    int initResult = 1;
    int32_t playResult = 0;
    int32_t length = 0;
    int32_t position = 0;
    int32_t lastError = 0;
    uint8_t* ended = nullptr;
    void* callbacks[6] = {};
    void* user = nullptr;
};

State state;

// Records a call and sets the error it is steered to report.
void Called(const std::string& entry, const std::string& arguments = "") {
    state.calls += entry + (arguments.empty() ? "" : "(" + arguments + ")") + "\n";
    const auto error = state.errors.find(entry);
    state.lastError = error == state.errors.end() ? 0 : error->second;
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
    Called("init");
    return state.initResult;
}

void deinit(void) {
    Called("deinit");
}

void Open(const char* filename, int stream_mode, mpegdll_open_proc open_proc,
          mpegdll_close_proc close_proc, mpegdll_restart_proc restart_proc,
          mpegdll_read_proc read_proc, mpegdll_seek_proc seek_proc, mpegdll_size_proc size_proc,
          void* user) {
    Called("Open", Text(filename) + "," + std::to_string(stream_mode));
    void* callbacks[6] = {
        reinterpret_cast<void*>(open_proc),    reinterpret_cast<void*>(close_proc),
        reinterpret_cast<void*>(restart_proc), reinterpret_cast<void*>(read_proc),
        reinterpret_cast<void*>(seek_proc),    reinterpret_cast<void*>(size_proc)};
    for (int i = 0; i < 6; ++i)
        state.callbacks[i] = callbacks[i];
    state.user = user;
}

void Pause(int resume) {
    Called("Pause", List(resume));
}
void Stop(void) {
    Called("Stop");
}
void Restart(void) {
    Called("Restart");
}

int32_t Play(int32_t start_ms, int32_t end_ms, uint8_t* ended) {
    Called("Play", List(start_ms, end_ms));
    state.ended = ended;
    return state.playResult;
}

void SetPriority(int32_t priority) {
    Called("SetPriority", List(priority));
}

void SetOutputDevice(int32_t device, const char* filename) {
    Called("SetOutputDevice", std::to_string(device) + "," + Text(filename));
}

void Close(void) {
    Called("Close");
}

int32_t GetFrequency(void) {
    Called("GetFrequency");
    return 44100;
}

int32_t GetBitrate(void) {
    Called("GetBitrate");
    return 128;
}

int32_t GetLayer(void) {
    Called("GetLayer");
    return 3;
}

int32_t GetPlayerMode(void) {
    Called("GetPlayerMode");
    return MPEGDLL_MODE_CLOSED;
}

int32_t GetCurrentPos(void) {
    Called("GetCurrentPos");
    return state.position;
}

int32_t GetLength(void) {
    Called("GetLength");
    return state.length;
}

void ResetPlayerMode(void) {
    Called("ResetPlayerMode");
}
void Seek(int32_t ms) {
    Called("Seek", List(ms));
}

// Reports, and does not change, the error of the latest call.
int32_t LastError(void) {
    state.calls += "LastError\n";
    return state.lastError;
}

FAKE_API void fake_Reset() {
    state = State{};
}
FAKE_API void fake_ClearCalls() {
    state.calls.clear();
}
FAKE_API void fake_SetError(const char* entry, int32_t code) {
    state.errors[entry] = code;
}
FAKE_API void fake_SetInitResult(int32_t result) {
    state.initResult = result;
}
FAKE_API void fake_SetPlayResult(int32_t result) {
    state.playResult = result;
}
FAKE_API void fake_SetLength(int32_t ms) {
    state.length = ms;
}
FAKE_API void fake_SetPosition(int32_t ms) {
    state.position = ms;
}

FAKE_API int fake_EndPlay() {
    if (!state.ended)
        return 0;
    std::atomic_ref<uint8_t>(*state.ended).store(1, std::memory_order_release);
    return 1;
}

FAKE_API const char* fake_Calls() {
    return state.calls.c_str();
}
FAKE_API void* fake_StreamCallback(int index) {
    return state.callbacks[index];
}
FAKE_API void* fake_StreamUser() {
    return state.user;
}
