#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string_view>

namespace kavro {

// Every failure of the player component. ErrorCode is the decoder library's error code that chose
// the message, 0 for loading failures, 254 for a missing stream name. The message is one of the
// component's own texts, kept for the program's life: making and copying an error never fails.
class TMPEGError : public std::exception {
public:
    TMPEGError(const char* message, std::uint8_t code) noexcept
        : ErrorCode(code), message_(message) {}

    const char* what() const noexcept override { return message_; }

    std::uint8_t ErrorCode;

private:
    const char* message_;
};

// Indexed by the library's error code; each a literal, so data() ends with its text.
inline constexpr std::array<std::string_view, 6> ErrorMessages = {
    "MPEG library not loaded", "Internal decoder error",       "Incorrect mode",
    "Input stream error",      "Input stream is non-seekable", "Output device failure",
};

inline constexpr std::uint8_t CodeNotLoaded = 0;
inline constexpr std::uint8_t CodeIncorrectMode = 2;
inline constexpr std::uint8_t CodeNoStreamName = 254;

// The error for a library error code. A code without a row of its own (a library outside its
// contract) keeps its number and reads as an internal decoder error.
TMPEGError LibraryError(std::int32_t code);

} // namespace kavro
