#pragma once

// Extra entries of the fake decoder library through which tests steer it and read what it saw.
// Each loaded copy of the fake has its own state.

#include <stdint.h>

extern "C" {
using FakeResetEntry = void (*)(); // also the type of fake_ClearCalls
// The error code that LastError reports after each call of the named entry (0 by default).
using FakeSetErrorEntry = void (*)(const char* entry, int32_t code);
using FakeSetNumberEntry = void (*)(int32_t value);
// Stores 1 into the play-ended byte given to the latest Play; 0 when there was none.
using FakeEndPlayEntry = int (*)();
// The calls made, in order, one per line, arguments in parentheses.
using FakeCallsEntry = const char* (*)();
// A callback (0 open .. 5 size, in the order of Open's arguments) or the user value given to the
// latest Open.
using FakeStreamCallbackEntry = void* (*)(int index);
using FakeStreamUserEntry = void* (*)();
// The number of threads whose player has a stream open.
using FakeOpenStreamsEntry = int (*)();
}
