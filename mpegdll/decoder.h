// One MPEG audio stream decoded by libmpg123 to signed 16-bit samples, with its exact length.
#pragma once

#include "file_source.h"
#include "stereo_bound_reader.h"
#include "stream_source.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

struct mpg123_handle_struct;

namespace kavro::mpegdll {

class Decoder {
public:
    // Both fail with the input error when the source cannot be read or holds no MPEG audio.
    static std::unique_ptr<Decoder> open_file(const std::string& path);
    static std::unique_ptr<Decoder> open_stream(const StreamCallbacks& callbacks);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    long rate() const { return rate_; }
    int channels() const { return channels_; }
    size_t bytes_per_sample() const { return 2 * static_cast<size_t>(channels_); }
    // Samples per channel of a full decode from the start.
    int64_t length() const { return length_; }
    bool seekable() const;

    // Sample position, clamped to 0 .. length(); the non-seekable error on a stream that can't.
    void seek(int64_t sample);
    // Back to the start by reading the source anew; the non-seekable error when a stream can
    // neither seek nor rewind.
    void rewind();

    int64_t tell() const { return position_; }
    // Nothing decoded or sought since the last rewind: reading gives a full decode's samples.
    bool fresh() const { return fresh_; }

    struct Chunk {
        size_t bytes = 0;
        bool end = false;   // no more audio after these bytes
        bool error = false; // the input failed
    };
    // Decodes up to max_samples samples per channel into buffer (room for that many).
    Chunk read(unsigned char* buffer, int64_t max_samples);

    int32_t bitrate();
    int32_t layer();

private:
    Decoder(std::string path, std::unique_ptr<StreamSource> stream);
    void start();
    void measure();
    // Replaces the handle the scan left by a fresh one, when it is still the one open.
    void settle();
    void keep_index();
    bool format_changes();
    int64_t decoded_length();

    mpg123_handle_struct* handle_ = nullptr;
    std::string path_;
    std::unique_ptr<StreamSource> stream_;
    std::unique_ptr<FileSource> file_;          // when opened by name
    std::unique_ptr<StereoBoundReader> reader_; // what libmpg123 reads, over stream_ or file_
    long rate_ = 0;
    int channels_ = 0;
    int64_t length_ = 0;
    int64_t position_ = 0; // samples per channel from the start
    bool fresh_ = false;
    bool scanned_ = false; // the scan's handle is open: settle() before it decodes
    // Byte offsets of every index_step_-th frame, from the scan.
    std::vector<off_t> index_;
    off_t index_step_ = 0;
};

} // namespace kavro::mpegdll
