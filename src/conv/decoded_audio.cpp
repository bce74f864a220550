#include "conv/decoded_audio.h"

#include "platform/named_pipe.h"

#include "mpegdll.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace kavro {
namespace {

// The play thread marks its end just after it closes the pipe.
constexpr auto EndPoll = std::chrono::microseconds(100);

} // namespace

DecoderLibrary::DecoderLibrary() : ready_(init() != 0) {}

DecoderLibrary::~DecoderLibrary() {
    if (ready_)
        deinit();
}

DecoderLibrary::Result DecoderLibrary::play(NamedPipe& pipe, std::int32_t endMs,
                                            const std::function<bool(std::string_view)>& take,
                                            std::uint64_t& bytes) {
    SetOutputDevice(MPEGDLL_DEVICE_PCMFILE, pipe.name().c_str());
    std::uint8_t ended = 0;
    if (Play(0, endMs, &ended) != 0)
        return Result::Unwritable;
    // Everything is read, also after a refusal: the play thread ends only once it has written.
    bool refused = false;
    std::string piece;
    for (bytes = 0;; bytes += piece.size()) {
        piece.clear();
        if (!pipe.readMore(piece))
            break;
        refused = refused || !take(piece);
    }
    while (std::atomic_ref<std::uint8_t>(ended).load(std::memory_order_acquire) == 0)
        std::this_thread::sleep_for(EndPoll);
    // A failure of the play thread is told by the first LastError after an entry that worked.
    GetPlayerMode();
    const std::int32_t played = LastError();
    if (refused)
        return Result::Refused;
    if (played == MPEGDLL_ERR_OUTPUT || pipe.error() != 0)
        return Result::Unwritable;
    return played == MPEGDLL_OK ? Result::Done : Result::Undecodable;
}

// The library tells a stream's rate and length but not its channels: its first millisecond,
// ceil(rate / 1000) frames of any stream at least that long, tells them by its size.
DecoderLibrary::Result DecoderLibrary::open(const std::string& input, NamedPipe& pipe,
                                            StreamFormat& format) {
    Open(input.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (LastError() != MPEGDLL_OK)
        return Result::NoAudio;
    format.rate = GetFrequency();
    format.lengthMs = GetLength();
    if (format.rate <= 0 || format.lengthMs <= 0) {
        Close();
        return Result::NoAudio;
    }
    std::uint64_t bytes = 0;
    const Result probed = play(
        pipe, 1, [](std::string_view) { return true; }, bytes);
    const auto frameBytes = 2 * static_cast<std::uint64_t>((format.rate + 999) / 1000);
    format.channels = static_cast<int>(bytes / frameBytes);
    if (probed != Result::Done || bytes % frameBytes != 0 || format.channels < 1 ||
        format.channels > 2) {
        Close();
        return probed == Result::Done ? Result::Undecodable : probed;
    }
    return Result::Done;
}

DecoderLibrary::Result DecoderLibrary::decode(NamedPipe& pipe, const StreamFormat& format,
                                              const std::function<bool(std::string_view)>& take) {
    std::uint64_t bytes = 0;
    Result decoded = play(pipe, 0, take, bytes);
    Close();
    // A decode that stopped short of the stream's length failed, though the library said not.
    const auto frames =
        static_cast<std::int64_t>(bytes / (2 * static_cast<unsigned>(format.channels)));
    if (decoded == Result::Done && frames * 1000 / format.rate != format.lengthMs)
        decoded = Result::Undecodable;
    return decoded;
}

} // namespace kavro
