// Builds impulse-response files for the convolution reverb from
// time-domain responses: each block of B samples, zero-padded to 2B, is
// transformed with the engine's own FFT and stored as 16-bit bins with a
// per-block divisor. And two test responses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// channels: one response per output channel, all the same length.
// B: block size (power of two, 256 to 8192); R: floats of each spectrum
// kept (even, at most 2B + 2); blockRetained: as stored in the header.
std::vector<uint8_t> WriteImpulseResponse(const std::vector<std::vector<float>>& channels, uint32_t sampleRate,
                                          uint32_t B, uint32_t R, uint32_t blockRetained);

// A single impulse of `level` at sample `at` in `length` samples.
std::vector<float> SingleImpulse(uint32_t length, uint32_t at, float level);
// White noise under an exponential decay of 60 dB over `seconds`, from a
// fixed seed.
std::vector<float> DecayingNoiseBurst(float seconds, uint32_t sampleRate, uint32_t seed);

// Every srcDir/sound/reverb/NAME.json (a "noise" burst or an "impulse" per
// channel, with its rate and engine sizes) becomes SOUND/REVERB/NAME.IR on
// the disc. False with a message on stderr when a source is unusable.
bool BuildImpulseResponseFiles(const std::string& srcDir, const std::string& discDir);
