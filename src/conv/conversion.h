#pragma once

#include <optional>
#include <string>

namespace kavro {

class DecoderLibrary;

// Why a conversion failed, and which of its two files it concerns.
struct ConversionError {
    std::string file;
    std::string reason;
};

// Converts the MP3 file input into the WAV file output of an audio CD track; with loudness, a
// target in LUFS, its samples are first measured and then scaled to it (LoudnessGain),
// otherwise they are the decoder's as they are. The output appears whole or not at all: until
// the end it is a temporary file beside it. True on success; otherwise error says why.
bool ConvertToCdAudio(DecoderLibrary& library, const std::string& input, const std::string& output,
                      std::optional<double> loudness, ConversionError& error);

} // namespace kavro
