// The layer III fixtures: lame-made streams and lame's decodes of them, and
// what it takes to decode a whole stream through a decoder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/codec/Decoder.h"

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
