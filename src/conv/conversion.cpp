/*
 * Converts one MPEG audio file into a CD audio WAV file. ConvertToCdAudio checks the input, opens
 * it in the decoder library with a named pipe, and decodes it while ReplaceFileWithHeader writes
 * the output, with a CdAudioWriter between the two. The callbacks note in local variables how far
 * each side came. After a failure these notes decide which file the error names and for what
 * reason.
 */
#include "conv/conversion.h"

#include "conv/cd_audio_writer.h"
#include "conv/decoded_audio.h"
#include "conv/stream_header.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/named_pipe.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kavro {
namespace {

namespace fs = std::filesystem;

// Enough past the tags for the first frame and its Xing, Info or VBRI header.
constexpr std::uint64_t FrameHeadroom = 4096;

// The input's start up to FrameHeadroom past its tags; false when it cannot be read.
bool ReadHead(FileBlocks& file, std::string& head) {
    // The audio start is worked out anew after each block, as it depends on how much of the head
    // is there. Reaching the end of a short file is no failure; only a read error is.
    while (head.size() < AudioStart(head) + FrameHeadroom && head.size() < file.size()) {
        if (!file.readMore(head))
            return !file.failed();
    }
    return true;
}

// A regular file that can be read, and not shorter than its header says.
bool CheckInput(const std::string& input, std::string& reason) {
    std::error_code ec;
    if (!fs::exists(input, ec) || fs::is_directory(input, ec)) {
        reason = std::strerror(fs::is_directory(input, ec) ? EISDIR : ENOENT);
        return false;
    }
    FileBlocks file;
    std::string head;
    if (!file.open(input) || !ReadHead(file, head)) {
        reason = "cannot be read";
        return false;
    }
    const std::uint64_t start = AudioStart(head);
    // Tags can claim to reach past the end of the file. With a size of 5,000 and a start of 6,000
    // this gives 0, where the unsigned subtraction would wrap to a huge number.
    const std::uint64_t present = file.size() > start ? file.size() - start : 0;
    // A header that states no length passes, since there is nothing to compare with.
    if (const std::optional<std::uint64_t> stated = StatedAudioBytes(head);
        stated && present < *stated) {
        reason = "is cut short: " + std::to_string(present) + " of the " + std::to_string(*stated) +
                 " bytes of audio that its header states are there";
        return false;
    }
    return true;
}

std::string DecodeFailure(DecoderLibrary::Result result) {
    switch (result) {
    case DecoderLibrary::Result::NoAudio:
        return "holds no MPEG audio";
    case DecoderLibrary::Result::Undecodable:
        return "cannot be decoded to its end";
    default:
        return "the decoder cannot hand over its samples";
    }
}

} // namespace

bool ConvertToCdAudio(DecoderLibrary& library, const std::string& input, const std::string& output,
                      ConversionError& error) {
    error = {input, {}};
    if (!CheckInput(input, error.reason))
        return false;
    // Writing the output would replace the very file being read, also through a link.
    if (const std::optional<FileIdentity> out = IdentityOf(output);
        out && out == IdentityOf(input)) {
        error = {output, "is the input file: the output must be another file"};
        return false;
    }
    NamedPipe pipe;
    if (!pipe.created()) {
        error = {fs::temp_directory_path().string(), std::strerror(pipe.error())};
        return false;
    }
    StreamFormat format;
    if (const auto opened = library.open(input, pipe, format);
        opened != DecoderLibrary::Result::Done) {
        error.reason = DecodeFailure(opened);
        return false;
    }

    // The output is written while the library decodes; a failure on either side ends both.
    bool started = false;
    // Stays false when either decoding or the writer's finish() fails; the header is only asked
    // for when both succeeded.
    bool finished = false;
    auto decoded = DecoderLibrary::Result::Done;
    int writeError = 0;
    std::optional<std::string> header;
    std::string reason;
    const bool written = ReplaceFileWithHeader(
        output, WavHeaderSize,
        [&](const WriteBlock& put) {
            started = true;
            CdAudioWriter writer(format.rate, format.channels, [&](std::string_view block) {
                const bool done = put(block);
                // errno is saved right after the failed write, before later calls can overwrite
                // it.
                writeError = done ? 0 : errno;
                return done;
            });
            decoded = library.decode(pipe, format,
                                     [&](std::string_view samples) { return writer.add(samples); });
            finished = decoded == DecoderLibrary::Result::Done && writer.finish();
            // Kept outside the callback because the writer is gone by the time the header callback
            // runs. Having none makes this callback answer false, so that callback can rely on a
            // value.
            header = finished ? writer.header() : std::nullopt;
            return header.has_value();
        },
        [&] { return *header; }, reason, FileSync::WhenTheSystemWrites);
    if (written)
        return true;
    // A decoder failure is blamed on the input. Refused is left to the cases below, which name the
    // output.
    if (started && decoded != DecoderLibrary::Result::Done &&
        decoded != DecoderLibrary::Result::Refused) {
        error.reason = DecodeFailure(decoded);
        return false;
    }
    // The order of these cases matters: a failed write also leaves finished false, so writeError
    // is looked at first, or a full disk would be reported as a resampling failure. The last case
    // is a failure after the samples and the header were complete.
    error.file = output;
    if (!started)
        error.reason = reason;
    else if (writeError != 0)
        error.reason = std::strerror(writeError);
    else if (finished && !header)
        error.reason = "would be too long for a WAV file";
    else if (!finished)
        error.reason = "the samples cannot be resampled";
    else
        error.reason = reason;
    return false;
}

} // namespace kavro
