#include "platform/system_volume.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace kavro {
namespace {

constexpr long ChannelMax = 65535;

struct MixerCloser {
    void operator()(snd_mixer_t* mixer) const { snd_mixer_close(mixer); }
};
using MixerHandle = std::unique_ptr<snd_mixer_t, MixerCloser>;

// ALSA writes every failed step of finding a device to standard error. A machine without a mixer
// is normal (the volume slider then keeps its value), so the volume asks quietly. The handler is
// the process's: ALSA's other users in the program are quiet too.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

MixerHandle OpenDefaultMixer() {
    snd_lib_error_set_handler(IgnoreAlsaError);
    snd_mixer_t* raw = nullptr;
    if (snd_mixer_open(&raw, 0) < 0)
        return nullptr;
    MixerHandle mixer(raw);
    if (snd_mixer_attach(raw, "default") < 0 ||
        snd_mixer_selem_register(raw, nullptr, nullptr) < 0 || snd_mixer_load(raw) < 0)
        return nullptr;
    return mixer;
}

snd_mixer_elem_t* PlaybackControl(snd_mixer_t* mixer) {
    snd_mixer_elem_t* first = nullptr;
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer); elem;
         elem = snd_mixer_elem_next(elem)) {
        if (!snd_mixer_selem_is_active(elem) || !snd_mixer_selem_has_playback_volume(elem))
            continue;
        if (std::strcmp(snd_mixer_selem_get_name(elem), "Master") == 0)
            return elem;
        if (!first)
            first = elem;
    }
    return first;
}

// A mono control has one channel for both sides.
snd_mixer_selem_channel_id_t RightChannel(snd_mixer_elem_t* elem) {
    return snd_mixer_selem_is_playback_mono(elem) ? SND_MIXER_SCHN_MONO
                                                  : SND_MIXER_SCHN_FRONT_RIGHT;
}

} // namespace

std::uint16_t ChannelFromMixer(long value, long min, long max) {
    if (max <= min)
        return 0;
    const long long span = max - min;
    const long long offset = std::clamp(value, min, max) - min;
    return static_cast<std::uint16_t>((offset * ChannelMax + span / 2) / span);
}

long ChannelToMixer(std::uint16_t channel, long min, long max) {
    if (max <= min)
        return min;
    const long long span = max - min;
    return min + static_cast<long>((channel * span + ChannelMax / 2) / ChannelMax);
}

// The open mixer and its playback control; the control is up to date once control() answers.
struct MixerVolume::Mixer {
    MixerHandle handle;
    snd_mixer_elem_t* elem = nullptr;

    snd_mixer_elem_t* control() {
        // Changes made by others (the desktop's volume control) arrive as events.
        if (handle && snd_mixer_handle_events(handle.get()) < 0)
            close();
        if (!handle) {
            handle = OpenDefaultMixer();
            elem = handle ? PlaybackControl(handle.get()) : nullptr;
        }
        return elem;
    }
    void close() {
        elem = nullptr;
        handle.reset();
    }
};

MixerVolume::MixerVolume() : mixer_(std::make_unique<Mixer>()) {}
MixerVolume::~MixerVolume() = default;

std::optional<std::uint32_t> MixerVolume::Get() {
    snd_mixer_elem_t* elem = mixer_->control();
    long min = 0;
    long max = 0;
    long left = 0;
    long right = 0;
    if (!elem || snd_mixer_selem_get_playback_volume_range(elem, &min, &max) < 0 ||
        snd_mixer_selem_get_playback_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &left) < 0 ||
        snd_mixer_selem_get_playback_volume(elem, RightChannel(elem), &right) < 0) {
        mixer_->close();
        return std::nullopt;
    }
    return std::uint32_t{ChannelFromMixer(left, min, max)} |
           std::uint32_t{ChannelFromMixer(right, min, max)} << 16;
}

void MixerVolume::Set(std::uint32_t volume) {
    snd_mixer_elem_t* elem = mixer_->control();
    long min = 0;
    long max = 0;
    if (!elem || snd_mixer_selem_get_playback_volume_range(elem, &min, &max) < 0) {
        mixer_->close();
        return;
    }
    const long left = ChannelToMixer(static_cast<std::uint16_t>(volume & 0xFFFF), min, max);
    const long right = ChannelToMixer(static_cast<std::uint16_t>(volume >> 16), min, max);
    const int written =
        snd_mixer_selem_is_playback_mono(elem)
            ? snd_mixer_selem_set_playback_volume_all(elem, left)
            : std::min(
                  snd_mixer_selem_set_playback_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, left),
                  snd_mixer_selem_set_playback_volume(elem, SND_MIXER_SCHN_FRONT_RIGHT, right));
    if (written < 0)
        mixer_->close();
}

} // namespace kavro
