#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace kavro {

// The system's output volume as one 32-bit value: the left channel in the low 16 bits, the right
// channel in the high 16 bits, each from 0 to 65535.
class SystemVolume {
public:
    virtual ~SystemVolume() = default;

    virtual std::optional<std::uint32_t> Get() = 0; // none when there is no mixer to read
    virtual void Set(std::uint32_t volume) = 0;     // silently nothing without a mixer
};

// The playback volume of the default sound card's mixer: its "Master" control, else its first
// playback control. The mixer stays open between calls, because opening it takes a sound
// server several milliseconds on every track; it is opened again after any failure, so a
// sound server started or restarted meanwhile is found. Nothing is written to standard error
// when there is no mixer.
class MixerVolume final : public SystemVolume {
public:
    MixerVolume();
    ~MixerVolume() override;
    MixerVolume(const MixerVolume&) = delete;
    MixerVolume& operator=(const MixerVolume&) = delete;

    std::optional<std::uint32_t> Get() override;
    void Set(std::uint32_t volume) override;

private:
    struct Mixer;
    std::unique_ptr<Mixer> mixer_;
};

// One channel between the mixer's own range [min, max] and 0..65535, to the nearest step.
std::uint16_t ChannelFromMixer(long value, long min, long max);
long ChannelToMixer(std::uint16_t channel, long min, long max);

} // namespace kavro
