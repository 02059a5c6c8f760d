// The impulse-response files the convolution reverb plays: a 48-byte header
// of 32-bit words in host order, then the 16-bit response spectra of the
// fast FIR engine (per block: a divisor, seven unused words, R / 2 bins).
// The file is used in place and must stay loaded while it plays.
#pragma once

#include <cstdint>

#include "audio/core/Guid.h"

namespace qv { namespace audio { namespace core {

struct ImpulseResponseFileHeader {
    static constexpr uint32_t kId = MakeGuid("QIR1");
    static constexpr uint32_t kVersion = 1;

    uint32_t id;
    uint32_t version;
    uint32_t numChannels;
    uint32_t numSamplesPerChannel;
    uint32_t sampleRate;
    uint32_t samplesPerBlock;
    uint32_t samplesPerBlockRetained;
    uint32_t samplesPerFFTRetained;
    // The 16 bytes the engine reads: the file's own size, the blocks of
    // each channel, the words of one block, and a reserved 0.
    uint32_t fileBytes;
    uint32_t blocksPerChannel;
    uint32_t blockStrideWords;
    uint32_t reserved;
};
static_assert(sizeof(ImpulseResponseFileHeader) == 48, "the filter data starts 48 bytes in");

constexpr uint32_t kImpulseResponseMaxChannels = 8;
constexpr uint32_t kImpulseResponseMaxBlock = 8192;
constexpr uint32_t kImpulseResponseMaxSamples = 1u << 24;  // about six minutes at 48 kHz

// Null when the header is consistent (block size a power of two from 256 to
// 8192, whole bins, 1 to 8 channels, data that fits the file's size), else
// what is wrong with it.
const char* CheckImpulseResponseFile(const ImpulseResponseFileHeader* header);

}}}  // namespace qv::audio::core
