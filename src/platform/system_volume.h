#pragma once

#include <cstdint>
#include <optional>

namespace kavro {

// The program's own playback volume as one 32-bit value: the left channel in the low 16 bits,
// the right channel in the high 16 bits, each from 0 to 65535 (full volume).
class SystemVolume {
public:
    virtual ~SystemVolume() = default;

    virtual std::optional<std::uint32_t> Get() = 0; // none when it cannot be read
    virtual void Set(std::uint32_t volume) = 0;
};

} // namespace kavro
