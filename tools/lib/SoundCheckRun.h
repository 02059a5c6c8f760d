// The headless sound check: the audio core on the host's deterministic
// frames with the WAV sink. The mastering voice [GenericPlayer ->
// Rechannel (4 channels) -> Resample -> Dac] plays the disc's SOUND/CHECK
// containers back to back in real-time mode; then a hardware voice
// [HwPlayer -> HwPan2D] loops the sample file for a second and is stopped;
// the frames run until everything has ended and a tenth of a second more.
#pragma once

#include <cstdint>
#include <string>

struct SoundCheckStats {
    uint64_t frames = 0;  // host frames mixed (96 samples at 32,000 Hz)
};

// False with the reason in `error` on any failure.
bool RunSoundCheck(const std::string& discDir, const std::string& wavPath, std::string* error,
                   SoundCheckStats* stats = nullptr);
