#pragma once

#include "platform/dynamic_library.h"

#include <cstdint>

// The decoder library as the player component sees it: 19 C entries looked up by name. Flags by
// value are int of which the low byte counts; flags by address are single bytes.
namespace kavro::decoder {

// Stream callbacks; each gets the user value given to Open first.
using OpenStreamEntry = void (*)(void* user, std::uint8_t* nonseekable, void** context);
using CloseStreamEntry = void (*)(void* user, void* context);
using RestartStreamEntry = void (*)(void* user, void* context, std::uint8_t* res);
using ReadStreamEntry = void (*)(void* user, void* context, void* buffer, std::int32_t to_read,
                                 std::int32_t* bytes_read, std::uint8_t* res);
using SeekStreamEntry = void (*)(void* user, void* context, std::int32_t numbytes,
                                 std::int32_t move_method, std::int32_t* res);
using StreamSizeEntry = void (*)(void* user, void* context, std::int32_t* res);

struct Entries {
    int (*init)() = nullptr;
    void (*deinit)() = nullptr;
    void (*Open)(const char* filename, int stream_mode, OpenStreamEntry, CloseStreamEntry,
                 RestartStreamEntry, ReadStreamEntry, SeekStreamEntry, StreamSizeEntry,
                 void* user) = nullptr;
    void (*Pause)(int resume) = nullptr;
    void (*Stop)() = nullptr;
    std::int32_t (*Play)(std::int32_t start, std::int32_t end, std::uint8_t* ended) = nullptr;
    void (*Restart)() = nullptr;
    void (*SetPriority)(std::int32_t priority) = nullptr;
    void (*SetOutputDevice)(std::int32_t device, const char* filename) = nullptr;
    void (*Close)() = nullptr;
    std::int32_t (*GetFrequency)() = nullptr;
    std::int32_t (*GetBitrate)() = nullptr;
    std::int32_t (*GetLayer)() = nullptr;
    std::int32_t (*GetPlayerMode)() = nullptr;
    std::int32_t (*GetCurrentPos)() = nullptr;
    std::int32_t (*GetLength)() = nullptr;
    void (*ResetPlayerMode)() = nullptr;
    void (*Seek)(std::int32_t position) = nullptr;
    std::int32_t (*LastError)() = nullptr;
};

// Looks up all 19 entries; false (and entries cleared) when any one is missing.
bool BindEntries(LibraryHandle library, Entries& entries);

} // namespace kavro::decoder
