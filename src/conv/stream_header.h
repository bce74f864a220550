// What the start of an MP3 file says about the whole of it, to tell a file that was cut short
// (a copy that stopped early) from a complete one: the decoder plays what is there, but an
// audio CD made of it would silently lack the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kavro {

// Where the audio of a file starts: past its ID3v2 tags. Answers more than head.size() when
// the tags go on past the bytes given.
std::uint64_t AudioStart(std::string_view head);

// The bytes of MPEG audio, from its first frame on, that the file's Xing, Info or VBRI header
// states, as encoders write it (tags outside the count); none when the first frame after the
// tags carries no such header. head is the file's start, up to a few kilobytes past
// AudioStart.
std::optional<std::uint64_t> StatedAudioBytes(std::string_view head);

} // namespace kavro
