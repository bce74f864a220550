#pragma once

#include "platform/dynamic_library.h"
#include "player/decoder_entries.h"
#include "player/mpeg_error.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QTimer;

namespace kavro {

// Stored as the host's thread priority levels, which is what the library receives.
enum class TPlayPriority { Idle, Lowest, BelowNormal, Normal, AboveNormal, Highest, TimeCritical };
std::int32_t PriorityNumber(TPlayPriority priority);
TPlayPriority PriorityOfNumber(std::int32_t number); // Normal for any other number

enum class TOutputDevice { wavemapper, pcmfile };

class TMPEGPlayer;

// Stream mode events; reference parameters are the ones a handler may write back.
using TOpenStreamEvent = std::function<void(bool& Nonseekable, void*& Context)>;
using TCloseStreamEvent = std::function<void(void* Context)>;
using TRestartStreamEvent = std::function<void(void* Context, bool& res)>;
using TReadStreamEvent =
    std::function<void(void* Context, void* read_buffer, std::int32_t nNumberOfBytesToRead,
                       std::int32_t& nNumberOfBytesRead, bool& res)>;
using TSeekStreamEvent = std::function<void(void* Context, std::int32_t numbytes,
                                            std::int32_t MoveMethod, std::int32_t& res)>;
using TGetStreamSizeEvent = std::function<void(void* Context, std::int32_t& res)>;
using TPosUpdateEvent = std::function<void(std::int32_t Pos, std::int32_t Len)>;
using TNotifyEvent = std::function<void(TMPEGPlayer& Sender)>;

// Plays one MPEG audio stream at a time through the decoder library "mpegdll.dll", loaded at run
// time. A component is used by one thread: the user-interface thread, or a worker thread that
// measures files with a component of its own (the library gives each thread its own player);
// only the stream events come from the library's play thread as well. Every failure is thrown as
// TMPEGError, or answered by the Try operations. The owner is the QObject parent, the name its
// objectName.
class TMPEGPlayer : public QObject {
public:
    explicit TMPEGPlayer(QObject* owner = nullptr);
    // Leaves the library loaded: the owner unloads it first.
    ~TMPEGPlayer() override;

    void LoadDLL();
    void UnloadDLL();
    void Open();
    void Close();
    void Play();
    void Stop();
    void Restart();
    void Seek(std::int32_t position);
    std::int32_t CurrentPos();

    // The same operations for callers that go on whatever the outcome: the failure is the
    // answer, none when the operation succeeded. Any other exception ends the program: out of
    // memory where LoadDLL makes its timers or a stream name is stored, or one that an event
    // handler throws.
    [[nodiscard]] std::optional<TMPEGError> TryLoadDLL() noexcept;
    [[nodiscard]] std::optional<TMPEGError> TryUnloadDLL() noexcept;
    [[nodiscard]] std::optional<TMPEGError> TryOpen() noexcept;
    [[nodiscard]] std::optional<TMPEGError> TryClose() noexcept;
    [[nodiscard]] std::optional<TMPEGError> TryCurrentPos(std::int32_t& position) noexcept;
    [[nodiscard]] std::optional<TMPEGError> TrySetStreamName(std::string_view value) noexcept;

    // Handler of the polling timer; also run once when playing starts.
    virtual void TimerTick(QObject* Sender);

    bool Loaded() const { return library_ != nullptr; } // LoadDLL succeeded, UnloadDLL not yet
    bool Opened() const { return opened_; }
    bool Playing() const { return playing_; } // also while paused, until the end or Stop
    // The library has marked the stream as played to its end; the next poll reports it.
    bool PlayEnded();
    bool Paused() const { return paused_; }
    void SetPaused(bool value);
    std::int32_t StreamLength() const { return streamLength_; }
    std::int32_t PlayedXTimes() const { return playedXTimes_; }

    bool Seekable() const { return seekable_; }
    void SetSeekable(bool value) { seekable_ = value; }
    bool FromStream() const { return fromStream_; }
    void SetFromStream(bool value) { fromStream_ = value; }
    TPlayPriority PlayerPriority() const { return PriorityOfNumber(priority_); }
    void SetPlayerPriority(TPlayPriority value);
    bool UseTimer() const { return useTimer_; }
    void SetUseTimer(bool value) { useTimer_ = value; }
    std::int32_t TimerFreq() const { return timerFreq_; }
    void SetTimerFreq(std::int32_t value);
    bool AutoPlay() const { return autoPlay_; }
    void SetAutoPlay(bool value) { autoPlay_ = value; }
    const std::string& StreamName() const { return streamName_; }
    void SetStreamName(std::string_view value);
    TOutputDevice OutputDevice() const;
    void SetOutputDevice(TOutputDevice value);
    const std::string& OutFilename() const { return outFilename_; }
    void SetOutFilename(std::string_view value);
    const std::string& PathToDLL() const { return pathToDLL_; }
    void SetPathToDLL(std::string_view value);
    std::int32_t StartPos() const { return startPos_; }
    void SetStartPos(std::int32_t value) { startPos_ = value; }
    std::int32_t EndPos() const { return endPos_; }
    void SetEndPos(std::int32_t value) { endPos_ = value; }

    TOpenStreamEvent OnOpenStream;
    TCloseStreamEvent OnCloseStream;
    TRestartStreamEvent OnRestartStream;
    TGetStreamSizeEvent OnGetStreamSize;
    TSeekStreamEvent OnSeekStream;
    TReadStreamEvent OnReadStream;
    TPosUpdateEvent OnPosUpdate;
    TNotifyEvent OnPlayEnd;

private:
    void RequireLibrary() const;
    std::int32_t AskLastError();
    void CheckError();
    void StartPolling();
    void StopPolling();
    void ClearPlayEnded();

    LibraryHandle library_ = nullptr;
    std::string pathToDLL_;
    std::string streamName_;
    std::string outFilename_;
    std::int32_t device_ = 0;
    std::int32_t startPos_ = 0;
    std::int32_t endPos_ = 0;
    bool opened_ = false;
    bool playing_ = false;
    bool paused_ = false;
    // Written by the library's play thread; accessed through std::atomic_ref only.
    alignas(std::atomic_ref<std::uint8_t>::required_alignment) std::uint8_t playEnded_ = 0;
    bool autoPlay_ = false;
    std::int32_t priority_ = 0;
    bool seekable_ = false;
    bool fromStream_ = false;
    bool useTimer_ = false;
    std::int32_t timerFreq_ = 0;
    std::int32_t playedXTimes_ = 0;
    QTimer* timer_ = nullptr;    // a child, created by LoadDLL
    QTimer* endWatch_ = nullptr; // looks at the play-ended byte between polls, with timer_
    std::int32_t streamLength_ = 0;
    decoder::Entries entries_;
    std::int32_t lastError_ = 0;
};

// Where LoadDLL looks first: PathToDLL joined with "mpegdll.dll".
std::string DecoderLibraryPath(std::string_view pathToDLL);

} // namespace kavro
