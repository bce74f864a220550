#pragma once

namespace kavro {

// Whether the test program's own sound server runs: one PulseAudio daemon with a null sink,
// started before the first test and stopped after the last (kavro_test ... SOUND).
bool SoundServerStarted();

} // namespace kavro
