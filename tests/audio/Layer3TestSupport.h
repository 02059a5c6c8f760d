// The layer III fixtures: lame-made streams and lame's decodes of them, and
// what it takes to decode a whole stream through a decoder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/codec/Decoder.h"

// Tolerances against lame's 16-bit decodes, in steps of 1/32768. Where a
// stream holds quantised values of 256 or more, the decoder's octave lines
// for |x|^(4/3) stray up to 3.4% from the curve; the streams without them
// agree to rounding.
struct Layer3Fixture {
    const char* name;
    uint32_t channels;
    double maxError;
    double minSnrDb;
};

inline constexpr Layer3Fixture kLayer3Fixtures[] = {
    {"m1-48k-hiss", 1, 1.5, 70},     {"m25-11k-stereo", 2, 1.5, 80}, {"m25-8k-mono", 1, 12, 70},
    {"m1-44k-stereo", 2, 300, 45},   {"m1-48k-joint", 2, 500, 34},   {"m1-32k-mono", 1, 300, 36},
    {"m1-44k-loud", 2, 1100, 34},    {"m1-44k-clicks", 1, 350, 34},  {"m1-44k-nores", 2, 450, 34},
    {"m1-44k-hiss", 2, 40, 42},      {"m2-22k-joint", 2, 300, 38},   {"m2-24k-loud", 2, 800, 36},
    {"m2-16k-mono", 1, 100, 38},     {"m25-12k-mono", 1, 1000, 34},   {"m1-44k-nores-mono", 1, 1100, 34},
    {"m2-22k-nores", 2, 1100, 34},   {"m1-32k-nores", 2, 400, 34},
};

// The tolerances of the stream NAME (without ".mp3"); null when it has none.
inline const Layer3Fixture* FindLayer3Fixture(const std::string& name)
{
    for (const Layer3Fixture& f : kLayer3Fixtures)
        if (name == f.name) return &f;
    return nullptr;
}

inline std::vector<uint8_t> ReadLayer3Fixture(const std::string& name)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen((std::string(ZYL_LAYER3_FIXTURE_DIR) + "/" + name).c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

inline std::vector<int16_t> ReadLayer3Reference(const std::string& name)
{
    const std::vector<uint8_t> bytes = ReadLayer3Fixture(name);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

// Byte offsets of the frames of a stream, from their headers.
std::vector<size_t> Layer3FrameOffsets(const std::vector<uint8_t>& stream);

// Every sample of `samples` per channel, pulled `n` at a time.
std::vector<std::vector<float>> PullAll(qv::audio::core::Decoder* d, int32_t samples, int32_t n);
