#pragma once

#include "platform/system_volume.h"

#include <cstdint>
#include <memory>

namespace kavro {

// The volume of the program's own streams at the sound server (PulseAudio, or PipeWire's
// PulseAudio service): what the desktop's mixer shows for the program. The server's sinks and
// their master volume are never touched. Every stream this process plays is given the volume
// as it appears, so the volume holds from track to track; a change made to one of them in the
// desktop's mixer becomes the program's volume. Reading gives what was last set, by the program
// or the mixer, also while nothing plays. It starts at full volume, which leaves the samples
// unchanged.
//
// The connection runs on a thread of its own and is made again when the server comes (back),
// so neither reading nor setting waits for the server, and without one the volume is kept
// for the streams to come. Nothing is written to standard error.
class StreamVolume final : public SystemVolume {
public:
    StreamVolume();
    ~StreamVolume() override;
    StreamVolume(const StreamVolume&) = delete;
    StreamVolume& operator=(const StreamVolume&) = delete;

    std::optional<std::uint32_t> Get() override;
    void Set(std::uint32_t volume) override;

private:
    struct Server;
    std::unique_ptr<Server> server_;
};

// One channel between 0..65535 and the server's volume scale, on which full is its norm: the
// mixer shows the same share of full as the slider. Above the norm (a mixer may amplify) reads
// as full.
std::uint32_t ChannelToServer(std::uint16_t channel);
std::uint16_t ChannelFromServer(std::uint32_t volume);

} // namespace kavro
