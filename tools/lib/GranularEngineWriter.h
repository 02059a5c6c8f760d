// Builds granular engine data (".slk"): a synthesised engine sweeping from
// one RPM to another, its exact cycle and frequency tables, and the samples
// in the player's 4-bit ADPCM (19-byte blocks of 32 samples, two-tap
// prediction). Each engine cycle (two crankshaft turns) holds 8 firing
// pulses made of a few harmonics, so the recording's firing frequency is
// 8 x rpm / 120 Hz wherever it runs at rpm.
#pragma once

#include <cstdint>
#include <vector>

struct GranularSweep {
    float minRpm = 1000.0f;
    float maxRpm = 10000.0f;
    int32_t cycles = 200;   // N; the RPM rises evenly from cycle to cycle
    int32_t segments = 20;  // S; the frequency table's steps
    // Cycles held at maxRpm after the sweep, past the frequency table's last
    // entry: the player reads on from where it jumps at top revs, so an
    // engine held there needs recording beyond that point.
    int32_t topCycles = 0;
    int32_t sampleRate = 32000;
    // Amplitudes of the firing frequency's harmonics, the fundamental first.
    // The default crosses zero exactly twice a firing period.
    std::vector<float> harmonics = {1.0f, 0.3f, 0.1f};
    float level = 0.5f;  // of full scale, at the loudest pulse
};

struct GranularData {
    std::vector<uint8_t> bytes;  // the image, stored least-significant byte first
    std::vector<int32_t> freq;   // S + 1 sample positions
    std::vector<int32_t> cyc;    // N + 1 sample positions, the held top cycles included
    std::vector<int16_t> pcm;    // the recording before encoding
};

// The sweep, synthesised and encoded.
GranularData WriteGranularEngine(const GranularSweep& sweep);

// An image of the given tables and recording: sampleCount is pcm.size(),
// the last block padded with silence.
std::vector<uint8_t> WriteGranularImage(float minRpm, float maxRpm, int32_t sampleRate,
                                        const std::vector<int32_t>& freq, const std::vector<int32_t>& cyc,
                                        const std::vector<int16_t>& pcm);

// One block of 32 samples as 19 bytes: each of the 4 filters with each of
// the 13 shifts that give steps, keeping the pair of least squared error
// as the player decodes it.
void EncodeGranularBlock(const int16_t* pcm, uint8_t* block);
