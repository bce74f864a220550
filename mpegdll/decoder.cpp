#include "decoder.h"

#include "failure.h"

#include <mpg123.h>

#include <algorithm>
#include <vector>

namespace kavro::mpegdll {

namespace {

// Frames decoded ahead of a seek target: a layer III frame may take its data from up to 511
// bytes back, which at low bit rates spans many frames; with too few the first frames after a
// seek come out silent.
constexpr long seek_preframes = 32;

// libmpg123's decoder delay, which its gapless mode adds to the encoder delay of a LAME tag.
constexpr int64_t gapless_decoder_delay = 529;

int64_t state_value(mpg123_handle* handle, mpg123_state key) {
    long value = -1;
    double unused = 0;
    return mpg123_getstate(handle, key, &value, &unused) == MPG123_OK ? value : -1;
}

void allow_only(mpg123_handle* handle, long rate, int channels) {
    mpg123_format_none(handle);
    mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16);
}

} // namespace

Decoder::Decoder(std::string path, std::unique_ptr<StreamSource> stream)
    : path_(std::move(path)), stream_(std::move(stream)) {
    int error = MPG123_OK;
    handle_ = mpg123_new(nullptr, &error);
    if (!handle_)
        fail(MPEGDLL_ERR_INTERNAL);
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    mpg123_param(handle_, MPG123_PREFRAMES, seek_preframes, 0);
}

Decoder::~Decoder() {
    mpg123_close(handle_);
    mpg123_delete(handle_);
}

std::unique_ptr<Decoder> Decoder::open_file(const std::string& path) {
    std::unique_ptr<Decoder> decoder(new Decoder(path, nullptr));
    decoder->start();
    decoder->measure();
    return decoder;
}

std::unique_ptr<Decoder> Decoder::open_stream(const StreamCallbacks& callbacks) {
    std::unique_ptr<Decoder> decoder(new Decoder({}, std::make_unique<StreamSource>(callbacks)));
    decoder->start();
    decoder->measure();
    return decoder;
}

void Decoder::start() {
    // Every rate the decoder knows, always as 16-bit samples; the first frame fixes the format.
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (!reader_) {
        if (stream_) {
            reader_ = std::make_unique<StereoBoundReader>(stream_.get(), StreamSource::read,
                                                          StreamSource::lseek);
        } else {
            file_ = std::make_unique<FileSource>(path_);
            reader_ = std::make_unique<StereoBoundReader>(file_.get(), FileSource::read,
                                                          FileSource::lseek);
        }
    }
    if (stream_)
        reader_->forget();
    else
        StereoBoundReader::lseek(reader_.get(), 0, SEEK_SET);
    int opened = MPG123_ERR;
    if (mpg123_replace_reader_handle(handle_, StereoBoundReader::read, StereoBoundReader::lseek,
                                     nullptr) == MPG123_OK)
        opened = mpg123_open_handle(handle_, reader_.get());
    if (opened == MPG123_OK && stream_ && !stream_->seekable() && stream_->size() > 0)
        mpg123_set_filesize(handle_, static_cast<off_t>(stream_->size()));
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (opened != MPG123_OK ||
        mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels < 1 || channels > 2) {
        mpg123_close(handle_);
        fail(MPEGDLL_ERR_INPUT);
    }
    if (rate_ != 0 && (rate != rate_ || channels != channels_)) {
        mpg123_close(handle_);
        fail(MPEGDLL_ERR_INPUT);
    }
    rate_ = rate;
    channels_ = channels;
    // One output format for the whole stream: a later frame of another rate or channel count
    // is converted instead of changing the format under a running output.
    allow_only(handle_, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO);
    fresh_ = true;
}

// The length of a full decode. A scan of all frame headers gives it, with three cautions: an
// Info/Xing/VBRI frame count is never trusted by itself (a cut file keeps the header of the
// whole); when the scan finds fewer frames than a LAME tag announced, libmpg123 drops its
// gapless trimming for good, while a decode from the start would still have skipped the
// encoder delay; and the scan counts every frame at the first frame's rate, which is wrong for
// the converted tail of a stream whose rate changes part-way, whose length only a decode gives.
// Playing then starts on a fresh handle, which decodes as a full decode does, and which is given
// the scan's frame index so that seeks stay quick.
void Decoder::measure() {
    const int64_t header_frames = mpg123_framelength(handle_);
    const int64_t header_length = mpg123_length(handle_);
    const int64_t delay = state_value(handle_, MPG123_ENC_DELAY);
    const int64_t padding = state_value(handle_, MPG123_ENC_PADDING);
    const int64_t spf = mpg123_spf(handle_);
    if (!seekable() || mpg123_scan(handle_) != MPG123_OK) {
        length_ = std::max<int64_t>(header_length, 0);
        return;
    }
    const int64_t frames = mpg123_framelength(handle_);
    const int64_t scanned = mpg123_length(handle_);
    const bool trimmed_before =
        delay >= 0 && padding >= 0 && header_frames > 0 && spf > 0 &&
        header_length == header_frames * spf - delay - std::max(padding, gapless_decoder_delay);
    const bool trimming_dropped =
        trimmed_before && frames < header_frames && scanned == frames * spf;
    if (trimming_dropped)
        length_ = scanned - std::min(delay + gapless_decoder_delay, scanned);
    else
        length_ = std::max<int64_t>(scanned, 0);
    // Streams stitched together are the only ones that may change their format.
    const bool stitched = state_value(handle_, MPG123_FRANKENSTEIN) > 0;
    keep_index();
    // The fresh handle that playing starts on is made when something is first read, sought or
    // asked of the frames: a stream that is only measured is read once, its head once.
    position_ = 0;
    fresh_ = false;
    scanned_ = true;
    if (stitched && format_changes())
        length_ = decoded_length();
}

void Decoder::settle() {
    if (scanned_)
        rewind();
}

void Decoder::keep_index() {
    off_t* offsets = nullptr;
    off_t step = 0;
    size_t fill = 0;
    if (mpg123_index(handle_, &offsets, &step, &fill) != MPG123_OK || !offsets || step <= 0) {
        index_.clear();
        return;
    }
    index_.assign(offsets, offsets + fill);
    index_step_ = step;
}

// Walks the frame headers from the start; the handle is fresh again afterwards.
bool Decoder::format_changes() {
    settle();
    mpg123_frameinfo first{};
    bool changes = false;
    for (bool have_first = false; !changes;) {
        const int result = mpg123_framebyframe_next(handle_);
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            break;
        mpg123_frameinfo info{};
        if (mpg123_info(handle_, &info) != MPG123_OK)
            break;
        if (!have_first) {
            first = info;
            have_first = true;
        }
        changes = info.rate != first.rate ||
                  (info.mode == MPG123_M_MONO) != (first.mode == MPG123_M_MONO);
    }
    rewind();
    return changes;
}

// Decodes the whole stream into nothing; the handle is fresh again afterwards.
int64_t Decoder::decoded_length() {
    settle();
    std::vector<unsigned char> buffer(1 << 16);
    int64_t bytes = 0;
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(handle_, buffer.data(), buffer.size(), &done);
        bytes += static_cast<int64_t>(done);
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            break;
    }
    rewind();
    return bytes / static_cast<int64_t>(bytes_per_sample());
}

bool Decoder::seekable() const {
    return stream_ ? stream_->seekable() : true;
}

void Decoder::seek(int64_t sample) {
    if (!seekable())
        fail(MPEGDLL_ERR_NONSEEKABLE);
    const int64_t target = std::clamp<int64_t>(sample, 0, length_);
    settle();
    fresh_ = false;
    if (mpg123_seek(handle_, static_cast<off_t>(target), SEEK_SET) < 0)
        fail(MPEGDLL_ERR_INPUT);
    position_ = target;
}

// A new decode from the first byte rather than a seek to 0, so that every play from the start
// gives the samples of a full decode. The frame index stays.
void Decoder::rewind() {
    if (stream_ && !stream_->rewind())
        fail(MPEGDLL_ERR_NONSEEKABLE);
    mpg123_close(handle_);
    scanned_ = false;
    start();
    if (!index_.empty())
        mpg123_set_index(handle_, index_.data(), index_step_, index_.size());
    position_ = 0;
}

Decoder::Chunk Decoder::read(unsigned char* buffer, int64_t max_samples) {
    Chunk chunk;
    settle();
    fresh_ = false;
    // A seekable stream's length is exact, and no decode goes past it: libmpg123's own idea of
    // the end may differ by part of a frame after a seek into the last frame of a cut file.
    if (seekable())
        max_samples = std::min(max_samples, length_ - position_);
    const size_t room = static_cast<size_t>(std::max<int64_t>(max_samples, 0)) * bytes_per_sample();
    while (chunk.bytes < room) {
        size_t done = 0;
        const int result = mpg123_read(handle_, buffer + chunk.bytes, room - chunk.bytes, &done);
        chunk.bytes += done;
        if (result == MPG123_DONE) {
            chunk.end = true;
            break;
        }
        if (result == MPG123_OK || result == MPG123_NEW_FORMAT)
            continue;
        chunk.end = true;
        chunk.error = result != MPG123_NEED_MORE;
        break;
    }
    position_ += static_cast<int64_t>(chunk.bytes / bytes_per_sample());
    chunk.end = chunk.end || (seekable() && position_ >= length_);
    return chunk;
}

int32_t Decoder::bitrate() {
    settle();
    mpg123_frameinfo info{};
    return mpg123_info(handle_, &info) == MPG123_OK ? info.bitrate : 0;
}

int32_t Decoder::layer() {
    settle();
    mpg123_frameinfo info{};
    return mpg123_info(handle_, &info) == MPG123_OK ? info.layer : 0;
}

} // namespace kavro::mpegdll
