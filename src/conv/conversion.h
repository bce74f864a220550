#pragma once

#include <string>

namespace kavro {

class DecoderLibrary;

// Why a conversion failed, and which of its two files it concerns.
struct ConversionError {
    std::string file;
    std::string reason;
};

// Converts the MP3 file input into the WAV file output of an audio CD track. The output
// appears whole or not at all: until the end it is a temporary file beside it. True on
// success; otherwise error says why.
bool ConvertToCdAudio(DecoderLibrary& library, const std::string& input, const std::string& output,
                      ConversionError& error);

} // namespace kavro
