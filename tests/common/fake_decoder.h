#pragma once

#include "fake_mpegdll_control.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kavro::test {

// Folders of the fake decoder library's builds (each holds a libmpegdll.so).
std::string FakeDecoderFolder();                         // the full fake
std::string FakeWithoutFolder(const std::string& entry); // the fake lacking one entry
std::string ProgramFolderOfTests();                      // the copy beside the test program

inline const std::vector<std::string> DecoderEntryNames = {
    "init",        "deinit",          "Open",          "Pause",     "Restart",         "Stop",
    "SetPriority", "SetOutputDevice", "Play",          "Close",     "GetFrequency",    "GetBitrate",
    "GetLayer",    "GetPlayerMode",   "GetCurrentPos", "GetLength", "ResetPlayerMode", "Seek",
    "LastError"};

// True while the library file is loaded in this process (by anyone).
bool LibraryLoaded(const std::string& file);

// Holds one copy of the fake loaded, so its state lives as long as this object, and steers it.
class FakeDecoder {
public:
    explicit FakeDecoder(const std::string& file);
    ~FakeDecoder();
    FakeDecoder(const FakeDecoder&) = delete;
    FakeDecoder& operator=(const FakeDecoder&) = delete;

    void Reset() const { reset_(); }
    void ClearCalls() const { clearCalls_(); }
    void SetError(const std::string& entry, std::int32_t code) const {
        setError_(entry.c_str(), code);
    }
    void SetInitResult(std::int32_t result) const { setInitResult_(result); }
    void SetPlayResult(std::int32_t result) const { setPlayResult_(result); }
    void SetLength(std::int32_t ms) const { setLength_(ms); }
    void SetPosition(std::int32_t ms) const { setPosition_(ms); }
    bool EndPlay() const { return endPlay_() != 0; }
    void* StreamCallback(int index) const { return streamCallback_(index); }
    void* StreamUser() const { return streamUser_(); }
    int OpenStreams() const { return openStreams_(); } // threads whose player has one open

    // Calls recorded since the last reset; Calls leaves out the LastError calls.
    std::vector<std::string> AllCalls() const;
    std::vector<std::string> Calls() const;

private:
    void* handle_;
    FakeResetEntry reset_;
    FakeResetEntry clearCalls_;
    FakeSetErrorEntry setError_;
    FakeSetNumberEntry setInitResult_;
    FakeSetNumberEntry setPlayResult_;
    FakeSetNumberEntry setLength_;
    FakeSetNumberEntry setPosition_;
    FakeEndPlayEntry endPlay_;
    FakeCallsEntry calls_;
    FakeStreamCallbackEntry streamCallback_;
    FakeStreamUserEntry streamUser_;
    FakeOpenStreamsEntry openStreams_;
};

} // namespace kavro::test
