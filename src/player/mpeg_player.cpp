/*
 * Drives the decoder library through its looked-up entries and turns the error code it reports
 * after a call into TMPEGError. LoadDLL has to come first; Play opens the named stream itself when
 * none is open, and UnloadDLL closes one that still is. The flags opened_, playing_ and paused_
 * are the component's own view, while playEnded_ is the byte the library marks from its play
 * thread. Two timers lead to TimerTick, which reports the position and the end of play and stops
 * both timers once nothing plays.
 */
#include "player/mpeg_player.h"

#include "platform/files.h"
#include "player/stream_callbacks.h"

#include <QTimer>

#include <array>
#include <utility>

namespace kavro {

namespace {

constexpr std::string_view LibraryName = "mpegdll.dll";
constexpr std::size_t MaxText = 255;

// Indexed by TPlayPriority, so the order must match the enum: Highest is index 5 and gives 2, and
// PriorityOfNumber finds 2 at index 5 again.
constexpr std::array<std::int32_t, 7> PriorityNumbers = {-15, -2, -1, 0, 1, 2, 15};

// How often the play-ended byte is looked at while playing: the end of a track is acted on
// this soon, however long the position polls' interval.
constexpr int EndWatchMs = 10;

std::string Cut(std::string_view text) {
    return std::string(text.substr(0, MaxText));
}

TMPEGError IncorrectMode() {
    return TMPEGError(ErrorMessages[CodeIncorrectMode].data(), CodeIncorrectMode);
}

// Only TMPEGError becomes an answer; any other exception passes through to the noexcept Try
// operation that called this.
template <typename Operation> std::optional<TMPEGError> Attempt(const Operation& operation) {
    try {
        operation();
    } catch (const TMPEGError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

std::int32_t PriorityNumber(TPlayPriority priority) {
    return PriorityNumbers[static_cast<std::size_t>(priority)];
}

TPlayPriority PriorityOfNumber(std::int32_t number) {
    for (std::size_t i = 0; i < PriorityNumbers.size(); ++i)
        if (PriorityNumbers[i] == number)
            return static_cast<TPlayPriority>(i);
    return TPlayPriority::Normal;
}

// An empty folder gives the bare library name, "/opt/x" gives "/opt/x/mpegdll.dll", and "C:" gets
// no separator.
std::string DecoderLibraryPath(std::string_view pathToDLL) {
    std::string path(pathToDLL);
    if (!path.empty() && path.back() != ':' && path.back() != '\\' && path.back() != '/') {
        // A folder written with slashes only is a Linux one: keep its style.
        const bool slashes =
            path.find('/') != std::string::npos && path.find('\\') == std::string::npos;
        path += slashes ? '/' : '\\';
    }
    return path + std::string(LibraryName);
}

TMPEGPlayer::TMPEGPlayer(QObject* owner) : QObject(owner) {}

TMPEGPlayer::~TMPEGPlayer() = default;

// Guards the calls through entries_, whose pointers are null while no library is bound.
void TMPEGPlayer::RequireLibrary() const {
    if (!library_)
        throw TMPEGError(ErrorMessages[CodeNotLoaded].data(), CodeNotLoaded);
}

std::int32_t TMPEGPlayer::AskLastError() {
    lastError_ = entries_.LastError ? entries_.LastError() : 0;
    return lastError_;
}

// Only codes above 0 are failures. The code belongs to the library's latest call, so this has to
// follow each call before the next one is made.
void TMPEGPlayer::CheckError() {
    if (AskLastError() > 0)
        throw LibraryError(lastError_);
}

// The play thread may write the byte at the same moment, so a plain read would be a data race.
bool TMPEGPlayer::PlayEnded() {
    return std::atomic_ref<std::uint8_t>(playEnded_).load(std::memory_order_acquire) != 0;
}

void TMPEGPlayer::ClearPlayEnded() {
    std::atomic_ref<std::uint8_t>(playEnded_).store(0, std::memory_order_relaxed);
}

void TMPEGPlayer::LoadDLL() {
    library_ = LoadDynamicLibrary(DecoderLibraryPath(pathToDLL_));
    // The bare name is the fallback for a folder without the library; with no folder set, the
    // first attempt has already used it.
    if (!library_ && !pathToDLL_.empty())
        library_ = LoadDynamicLibrary(LibraryName);
    if (!library_)
        throw TMPEGError("Can't load MPEG library", CodeNotLoaded);
    if (!decoder::BindEntries(library_, entries_)) {
        FreeDynamicLibrary(std::exchange(library_, nullptr));
        throw TMPEGError(ErrorMessages[CodeNotLoaded].data(), CodeNotLoaded);
    }
    if ((entries_.init() & 0xFF) == 0) {
        // The error is read before the library is freed, because the entry's code goes away with
        // it.
        lastError_ = entries_.LastError();
        FreeDynamicLibrary(std::exchange(library_, nullptr));
        entries_ = decoder::Entries{};
        throw LibraryError(lastError_);
    }
    // One timer for the component's life: a second LoadDLL may come from inside its own tick.
    if (!timer_) {
        timer_ = new QTimer(this);
        connect(timer_, &QTimer::timeout, this, [this] { TimerTick(timer_); });
        endWatch_ = new QTimer(this);
        endWatch_->setInterval(EndWatchMs);
        // Ends go through the same TimerTick as normal polls. With a poll interval of 500 ms, an
        // end is still handled about 10 ms after it is marked.
        connect(endWatch_, &QTimer::timeout, this, [this] {
            if (PlayEnded())
                TimerTick(timer_);
        });
    }
    StopPolling();
    // The interval is taken over only here: a new TimerFreq waits for the next LoadDLL. An
    // interval of 0 keeps StartPolling from starting the timers.
    timer_->setInterval(useTimer_ ? timerFreq_ : 0);
    streamLength_ = 0;
}

void TMPEGPlayer::UnloadDLL() {
    RequireLibrary();
    if (opened_)
        Close();
    entries_.deinit();
    FreeDynamicLibrary(std::exchange(library_, nullptr));
    entries_ = decoder::Entries{};
}

void TMPEGPlayer::Open() {
    RequireLibrary();
    if (opened_)
        Close();
    opened_ = false;
    if (fromStream_) {
        entries_.Open(nullptr, 1, OpenStreamProc, CloseStreamProc, RestartStreamProc,
                      ReadStreamProc, SeekStreamProc, GetStreamSizeProc, this);
    } else {
        if (streamName_.empty())
            throw TMPEGError("Can't play non-specified stream", CodeNoStreamName);
        entries_.Open(streamName_.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr);
    }
    // opened_ is set only after the library reports no error, so a failed open leaves the
    // component closed.
    if (AskLastError() > 0)
        throw LibraryError(lastError_);
    opened_ = true;
    playedXTimes_ = 1;
    const std::int32_t length = entries_.GetLength();
    CheckError();
    streamLength_ = length;
    if (autoPlay_)
        Play();
}

void TMPEGPlayer::Close() {
    RequireLibrary();
    // The state is reset before the library is called, so the component counts as closed even when
    // the call reports an error.
    opened_ = false;
    paused_ = false;
    playing_ = false;
    playedXTimes_ = 0;
    entries_.Close();
    CheckError();
}

void TMPEGPlayer::Play() {
    RequireLibrary();
    if (paused_) {
        SetPaused(false);
        return;
    }
    if (playing_)
        return;
    if (!opened_)
        Open();
    // Open sets the count to 1 and the first play raises it to 2, so a later Play on the same open
    // stream restarts it instead of starting it anew.
    if (playedXTimes_ > 1) {
        Restart();
        return;
    }
    entries_.SetPriority(priority_);
    CheckError();
    entries_.SetOutputDevice(device_, outFilename_.c_str());
    CheckError();
    // The library only ever sets the byte; an end left unreported must not end this play.
    ClearPlayEnded();
    const std::int32_t result = entries_.Play(startPos_, endPos_, &playEnded_);
    // A nonzero result fails the play even when the library reports no error.
    if (AskLastError() > 0 || result != 0)
        throw LibraryError(lastError_ > 0 ? lastError_ : 0);
    playing_ = true;
    ++playedXTimes_;
    StartPolling();
}

void TMPEGPlayer::StartPolling() {
    if (!useTimer_ || !timer_ || timer_->interval() <= 0)
        return;
    if (!timer_->isActive())
        timer_->start();
    endWatch_->start();
    // The first position is reported at once, not one interval later. This tick may already find
    // the end and stop the timers again.
    TimerTick(timer_);
}

void TMPEGPlayer::StopPolling() {
    if (!timer_)
        return;
    timer_->stop();
    endWatch_->stop();
}

void TMPEGPlayer::Restart() {
    RequireLibrary();
    if (!opened_)
        throw IncorrectMode();
    ClearPlayEnded();
    entries_.Restart();
    CheckError();
    playing_ = true;
    ++playedXTimes_;
    StartPolling();
}

void TMPEGPlayer::SetPaused(bool value) {
    RequireLibrary();
    // With nothing playing, or the end already marked, there is nothing to pause: asking for a
    // pause throws, while resuming just clears the flag.
    if (!playing_ || PlayEnded()) {
        paused_ = false;
        if (value)
            throw IncorrectMode();
        return;
    }
    // The entry's argument means resume, hence the inverted value.
    entries_.Pause(value ? 0 : 1);
    CheckError();
    paused_ = value;
}

void TMPEGPlayer::Stop() {
    if (!playing_ || PlayEnded())
        throw IncorrectMode();
    RequireLibrary();
    entries_.Stop();
    CheckError();
    // The timers are left running; the next tick sees playing_ false and stops them.
    playing_ = false;
    paused_ = false;
}

void TMPEGPlayer::Seek(std::int32_t position) {
    RequireLibrary();
    entries_.Seek(position);
    CheckError();
}

std::int32_t TMPEGPlayer::CurrentPos() {
    RequireLibrary();
    const std::int32_t position = entries_.GetCurrentPos();
    CheckError();
    return position;
}

std::optional<TMPEGError> TMPEGPlayer::TryLoadDLL() noexcept {
    return Attempt([this] { LoadDLL(); });
}

std::optional<TMPEGError> TMPEGPlayer::TryUnloadDLL() noexcept {
    return Attempt([this] { UnloadDLL(); });
}

std::optional<TMPEGError> TMPEGPlayer::TryOpen() noexcept {
    return Attempt([this] { Open(); });
}

std::optional<TMPEGError> TMPEGPlayer::TryClose() noexcept {
    return Attempt([this] { Close(); });
}

std::optional<TMPEGError> TMPEGPlayer::TryCurrentPos(std::int32_t& position) noexcept {
    return Attempt([&] { position = CurrentPos(); });
}

std::optional<TMPEGError> TMPEGPlayer::TrySetStreamName(std::string_view value) noexcept {
    return Attempt([&] { SetStreamName(value); });
}

void TMPEGPlayer::TimerTick(QObject* /*Sender*/) {
    if (!opened_ || !playing_) {
        StopPolling();
        return;
    }
    std::int32_t position = CurrentPos();
    // A position beyond the known length is reported as 0, so handlers never get one above Len.
    if (position > streamLength_)
        position = 0;
    // Copies: a handler may assign new handlers while it runs.
    if (const TPosUpdateEvent report = OnPosUpdate)
        report(position, streamLength_);
    if (!PlayEnded())
        return;
    // Polling stops and playing_ falls before the handler runs, because the handler may start the
    // next play; doing it afterwards would undo that play's state and timers.
    StopPolling();
    playing_ = false;
    if (const TNotifyEvent ended = OnPlayEnd) {
        // Cleared before the handler, so that PlayEnded does not report the old end to it. Without
        // a handler the byte stays set until the next Play or Restart.
        ClearPlayEnded();
        ended(*this);
    }
}

void TMPEGPlayer::SetPlayerPriority(TPlayPriority value) {
    // Kept even without a library, since Play hands the stored number over before it starts.
    priority_ = PriorityNumber(value);
    if (library_) {
        entries_.SetPriority(priority_);
        CheckError();
    }
}

void TMPEGPlayer::SetTimerFreq(std::int32_t value) {
    timerFreq_ = value;
    if (value == 0)
        useTimer_ = false;
}

void TMPEGPlayer::SetStreamName(std::string_view value) {
    // A file's full path, which may be as long as the system allows.
    streamName_ = std::string(value.substr(0, MaxPathLength()));
    // The open stream belongs to the old name. The new name is already stored, so it holds even if
    // Close throws.
    if (opened_)
        Close();
}

TOutputDevice TMPEGPlayer::OutputDevice() const {
    return device_ == 0 ? TOutputDevice::wavemapper : TOutputDevice::pcmfile;
}

void TMPEGPlayer::SetOutputDevice(TOutputDevice value) {
    // Stored as the number Play passes to the library.
    device_ = value == TOutputDevice::wavemapper ? 0 : 2;
}

void TMPEGPlayer::SetOutFilename(std::string_view value) {
    outFilename_ = Cut(value);
}

void TMPEGPlayer::SetPathToDLL(std::string_view value) {
    pathToDLL_ = Cut(value);
}

} // namespace kavro
