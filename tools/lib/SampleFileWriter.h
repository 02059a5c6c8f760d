// Writes sample files: the packed header, then the sample data as chunks
// of format 0 or 1, split into a RAM part and a stream part as the play
// type asks (RAM, stream, or a gigastream's RAM start and streamed rest).
// Codecs: 16-bit big-endian PCM, DSP ADPCM and Speex ultra-wideband. Speex
// chunks hold whole frames, so its loop start and RAM part's end move down
// to the frame start at or before them.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/sndplayer/SndPlayerFile.h"

struct SampleFileSource {
    uint8_t version = 0;  // 0 or 1
    uint8_t codec = qv::audio::core::SNDPLAYER_CODEC_SIGN16BIG_INT;
    uint8_t numChannels = 1;
    int32_t sampleRate = 32000;
    uint8_t playType = qv::audio::core::PLAYTYPE_RAM;
    int32_t loopStart = -1;         // -1: no loop
    int32_t numSamplesInRam = 0;    // gigastreams: the samples of the RAM part
    int32_t samplesPerChunk = 1024; // PCM and ADPCM; Speex puts 8 frames in a chunk
    std::vector<float> samples;     // interleaved, ±1.0
};

struct SampleFile {
    qv::audio::core::SndPlayerHeader header;
    // Format 0: the header and the RAM chunks. Format 1: the whole asset
    // image ('H' chunk, RAM chunks and, for RAM samples, the 'E' chunk);
    // for a stream, the 'H' chunk alone.
    std::vector<uint8_t> ram;
    // The streamed chunks (format 1: after its own 'H' chunk), ending the request.
    std::vector<uint8_t> stream;
};

// The data chunk type this writer gives format 1 files.
constexpr uint8_t kSampleFileDataChunk = 'D';
// Samples the Speex decoder drops from the start of a stream.
constexpr int32_t kSpeexLatencySamples = 509;
constexpr int32_t kSpeexFrameSamples = 640;

SampleFile WriteSampleFile(const SampleFileSource& source);

// The seek table of a sample file, one entry per chunk of the part the
// player seeks in: the stream part of a streamed file, else the RAM data
// (format 1: from its 'H' chunk, an entry of no samples). Format 1 tables
// carry the header. `latency` samples before a seek position are decoded
// and dropped by the player; the first data chunk starts a new feed, so
// only a seek into it enters the coded stream at its start.
std::vector<uint8_t> WriteSampleSeekTable(const SampleFile& file, uint16_t latency);
// Speex decoders entering a stream part-way settle within this many samples.
constexpr uint16_t kSpeexSeekLatency = 2 * kSpeexFrameSamples;

// Speex frames of one channel's samples (at 32000 Hz), each its bits after
// a length byte, padded so that the decoder's dropped start is covered.
std::vector<std::vector<uint8_t>> EncodeSpeexFrames(const float* samples, int32_t count, uint32_t stride);
