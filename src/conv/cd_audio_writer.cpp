/*
 * Turns raw 16-bit samples into CD audio and builds WAV headers. add() joins frames cut between
 * two pieces and passes whole frames to emit(), through the resampler when the rate is not the
 * CD's. emit() makes them stereo and gathers them in out_, from which write() hands large blocks
 * to put_. finish() has to follow the last add(), since it settles the exact length and the
 * padding that header() counts. A failure stays in failed_ and makes later calls fail as well.
 */
#include "conv/cd_audio_writer.h"

#include "disc/cd_format.h"

#include <soxr.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace kavro {
namespace {

// The decoder's raw samples and WAV files are little-endian; libsoxr works in the machine's
// order.
static_assert(std::endian::native == std::endian::little);

constexpr std::size_t SampleBytes = 2;
constexpr std::size_t CdFrameBytes = SampleBytes * CdChannels;
// Resampled in pieces of this many input frames, written in pieces of about this many bytes.
constexpr std::size_t ResampleFrames = 1 << 14;
constexpr std::size_t WriteBytes = 1 << 20;
// Resampled audio kept back until its end, where the resampler may have given a little more
// than the exact length.
constexpr std::size_t HeldBytes = 4096 * CdFrameBytes;

void Append16(std::string& text, std::uint32_t value) {
    text += static_cast<char>(value & 0xFF);
    text += static_cast<char>((value >> 8) & 0xFF);
}

void Append32(std::string& text, std::uint32_t value) {
    Append16(text, value & 0xFFFF);
    Append16(text, value >> 16);
}

} // namespace

// Rounds to the nearest frame in whole numbers by adding half the divisor. 100 frames at 48,000 Hz
// are 91.875 CD frames: (8,820,000 + 48,000) / 96,000 gives 92.
std::int64_t CdFramesOf(std::int64_t frames, std::int64_t rate) {
    if (rate == CdRate)
        return frames;
    return (2 * frames * CdRate + rate) / (2 * rate);
}

std::optional<std::string> WavHeader(std::int64_t frames, std::int64_t rate, int channels) {
    const std::int64_t frameBytes = channels * static_cast<std::int64_t>(SampleBytes);
    const std::int64_t dataBytes = frames * frameBytes;
    // The RIFF size leaves out the file's first 8 bytes, so it is the data plus 36: one second of
    // CD audio has 176,400 bytes of data and a RIFF size of 176,436.
    const std::int64_t riffBytes = dataBytes + static_cast<std::int64_t>(WavHeaderSize) - 8;
    // The data size is smaller than this one, so a single check covers both 32-bit fields.
    if (riffBytes > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    std::string header = "RIFF";
    Append32(header, static_cast<std::uint32_t>(riffBytes));
    header += "WAVEfmt ";
    Append32(header, 16); // the size of the PCM format's fields
    Append16(header, 1);  // PCM
    Append16(header, static_cast<std::uint32_t>(channels));
    Append32(header, static_cast<std::uint32_t>(rate));
    Append32(header, static_cast<std::uint32_t>(rate * frameBytes)); // bytes per second
    Append16(header, static_cast<std::uint32_t>(frameBytes));
    Append16(header, 8 * SampleBytes);
    header += "data";
    Append32(header, static_cast<std::uint32_t>(dataBytes));
    return header;
}

CdAudioWriter::CdAudioWriter(std::int64_t rate, int channels, WriteBlock put)
    : rate_(rate), channels_(channels), put_(std::move(put)) {
    // Without a resampler, resampler_ stays null, which the other methods take as the sign to pass
    // samples straight on.
    if (rate_ == CdRate)
        return;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    resampler_ = soxr_create(static_cast<double>(rate_), static_cast<double>(CdRate),
                             static_cast<unsigned>(channels_), &error, &io, &quality, nullptr);
    // The constructor does not throw for this; add() and finish() answer false instead.
    failed_ = error != nullptr;
}

CdAudioWriter::~CdAudioWriter() {
    soxr_delete(resampler_);
}

bool CdAudioWriter::add(std::string_view samples) {
    const std::size_t frameBytes = SampleBytes * static_cast<std::size_t>(channels_);
    // A stereo frame has 4 bytes. With 3 carried and a piece of 10, one byte completes the frame,
    // two more frames follow and the last byte is carried on.
    if (!carry_.empty()) {
        const std::size_t take = std::min(frameBytes - carry_.size(), samples.size());
        carry_.append(samples.substr(0, take));
        samples.remove_prefix(take);
        if (carry_.size() < frameBytes)
            return !failed_;
        // Emptied before the nested call, which then gets exactly one whole frame and does not
        // enter this branch again.
        const std::string frame = std::move(carry_);
        carry_.clear();
        if (!add(frame))
            return false;
    }
    const std::size_t frames = samples.size() / frameBytes;
    carry_.assign(samples.substr(frames * frameBytes));
    inputFrames_ += static_cast<std::int64_t>(frames);
    if (failed_)
        return false;
    if (!resampler_)
        return emit(samples.data(), frames, channels_);
    // The bytes may start at any address, so they are copied into an aligned buffer rather than
    // read in place as 16-bit values.
    std::vector<std::int16_t> in(frames * static_cast<std::size_t>(channels_));
    std::memcpy(in.data(), samples.data(), in.size() * SampleBytes);
    return resample(in.data(), frames);
}

// The end of the input is told by a null buffer, until nothing more comes out.
bool CdAudioWriter::resample(const std::int16_t* in, std::size_t frames) {
    std::vector<std::int16_t> out;
    for (bool more = true; more;) {
        const std::size_t piece = in ? std::min(frames, ResampleFrames) : 0;
        // Room for the piece at the new rate and some to spare: 16,384 frames at 48,000 Hz get
        // 15,052 + 1,024. The spare part is also all the room there is while draining, when the
        // piece is 0.
        const std::size_t room =
            piece * static_cast<std::size_t>(CdRate) / static_cast<std::size_t>(rate_) + 1024;
        out.resize(room * static_cast<std::size_t>(channels_));
        std::size_t used = 0;
        std::size_t made = 0;
        if (soxr_process(resampler_, in, piece, &used, out.data(), room, &made) ||
            !emit(reinterpret_cast<const char*>(out.data()), made, channels_))
            return fail();
        if (in) {
            in += used * static_cast<std::size_t>(channels_);
            frames -= used;
            more = frames > 0 && (used > 0 || made > 0);
        } else {
            more = made > 0;
        }
    }
    return true;
}

bool CdAudioWriter::emit(const char* samples, std::size_t frames, int channels) {
    const std::size_t start = out_.size();
    out_.resize(start + frames * CdFrameBytes);
    char* to = out_.data() + start;
    if (channels == CdChannels) {
        std::memcpy(to, samples, frames * CdFrameBytes);
    } else {
        // Each mono sample is written twice, to the left and the right channel.
        for (std::size_t i = 0; i < frames; ++i, to += CdFrameBytes) {
            std::memcpy(to, samples + i * SampleBytes, SampleBytes);
            std::memcpy(to + SampleBytes, samples + i * SampleBytes, SampleBytes);
        }
    }
    emitted_ += static_cast<std::int64_t>(frames);
    // finish() can only cut frames that are still in out_, so resampled audio keeps its last
    // 16,384 bytes back. A write then starts at 1,064,960 bytes; without a resampler it starts at
    // 1,048,576 and empties out_.
    const std::size_t held = resampler_ ? HeldBytes : 0;
    return out_.size() < WriteBytes + held || write(out_.size() - held);
}

bool CdAudioWriter::fail() {
    failed_ = true;
    return false;
}

bool CdAudioWriter::write(std::size_t bytes) {
    if (bytes > 0 && !put_(std::string_view(out_).substr(0, bytes)))
        return fail();
    out_.erase(0, bytes);
    return true;
}

bool CdAudioWriter::finish() {
    if (failed_ || (resampler_ && !resample(nullptr, 0)))
        return false;
    // A frame cut at the very end is no audio. Cut what the resampler gave past the exact
    // length; the silence after the audio makes up for what it gave less.
    audible_ = CdFramesOf(inputFrames_, rate_);
    const auto excess = static_cast<std::size_t>(std::max<std::int64_t>(emitted_ - audible_, 0));
    // More surplus than out_ still holds has already been written and cannot be taken back.
    if (excess * CdFrameBytes > out_.size())
        return fail();
    out_.resize(out_.size() - excess * CdFrameBytes);
    emitted_ -= static_cast<std::int64_t>(excess);
    // Counted from what was emitted, so the silence also covers a shortfall of the resampler. With
    // 588 frames to a sector, 1,000 audible frames fill two sectors, 1,176 frames; if only 995
    // came out, 181 silent ones are added.
    const std::int64_t padded = SectorsOf(audible_, CdRate) * SectorFrames;
    out_.append(static_cast<std::size_t>(padded - emitted_) * CdFrameBytes, '\0');
    emitted_ = padded;
    return write(out_.size());
}

std::optional<std::string> CdAudioWriter::header() const {
    // Still -1 until finish() has worked out the length.
    if (audible_ < 0)
        return std::nullopt;
    return WavHeader(emitted_, CdRate, CdChannels);
}

} // namespace kavro
