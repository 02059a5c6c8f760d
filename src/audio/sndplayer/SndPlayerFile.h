// The sample file: a bit-packed header (most significant bit first) with
// up to three optional words, then the sample data as a run of chunks, one
// decoder block each. Format 0 chunks carry two big-endian words (size with
// the end-of-request flag in bit 31, sample count); format 1 chunks a type
// byte and a 24-bit big-endian size, and data chunks a big-endian sample
// count after it. The loader and the writer share this one packing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/stream/PlenkFileStream.h"

namespace qv { namespace audio { namespace core {

enum SndPlayerCodec : uint8_t {
    SNDPLAYER_CODEC_XAS_INT = 0,
    SNDPLAYER_CODEC_QXLAYER3_INT = 1,
    SNDPLAYER_CODEC_SIGN16BIG_INT = 2,
    SNDPLAYER_CODEC_QXXMA = 3,
    SNDPLAYER_CODEC_XAS1_INT = 4,
    SNDPLAYER_CODEC_QXLAYER31_INT = 5,
    SNDPLAYER_CODEC_QXLAYER32PCM_INT = 6,
    SNDPLAYER_CODEC_QXLAYER32SPIKE_INT = 7,
    SNDPLAYER_CODEC_GCADPCM = 8,
    SNDPLAYER_CODEC_QXSPEEX = 9,
    SNDPLAYER_CODEC_MAX = 10,
};

enum SndPlayerPlayType : uint8_t { PLAYTYPE_RAM = 0, PLAYTYPE_STREAM = 1, PLAYTYPE_GIGASTREAM = 2 };

// Typed chunks of format 1.
enum SndPlayerChunkType : uint8_t { CHUNKTYPE_HEADER = 'H', CHUNKTYPE_END = 'E', CHUNKTYPE_UNUSED = 'U' };

// The decoder id the player asks for, 0 for a codec no decoder plays.
uint32_t SndPlayerDecoderGuid(uint32_t codec);

struct SndPlayerHeader {
    uint8_t version;
    uint8_t codec;
    uint8_t numChannels;  // 1 to 64
    uint8_t playType;
    uint8_t loopFlag;
    int32_t sampleRate;
    int32_t numSamples;
    int32_t loopStart;  // -1 without a loop
    int32_t numSamplesInRam;
    uint32_t loopStartStreamOffset;
};

// The optional words a header of these fields carries.
bool HasSamplesInRamWord(const SndPlayerHeader& h);
bool HasLoopStreamOffsetWord(const SndPlayerHeader& h);
// Bytes of the packed header (8 to 20), without an 'H' chunk prefix.
uint32_t PackedHeaderSize(const SndPlayerHeader& h);
// Writes the packed header; returns its size.
uint32_t PackHeader(const SndPlayerHeader& h, uint8_t* out);
// Reads a header, skipping an 'H' chunk prefix; returns where the data
// after it start.
const uint8_t* UnpackHeader(const void* data, SndPlayerHeader* out);

// A chunk header read from bytes: its total size, the samples its block
// decodes to, where the block starts and how many bytes it has.
struct SndPlayerChunk {
    uint32_t size;
    int32_t numSamples;
    const uint8_t* pBlock;
    uint32_t blockBytes;
    uint8_t type;  // format 1's type byte; 0 in format 0
    uint8_t endsRequest;
};
constexpr uint32_t kChunkHeaderBytes0 = 8;
constexpr uint32_t kChunkHeaderBytes1 = 4;
constexpr uint32_t kDataChunkHeaderBytes1 = 8;  // the type, size and sample count
// False when fewer than `available` bytes hold the chunk or its size is
// below its own header: the caller ends the request then.
bool ReadChunk(uint32_t version, const void* data, uint32_t available, SndPlayerChunk* out);

// The stream reader's chunk parsers of both formats.
PlenkFile::ParseReturnValue SndPlayerParseChunk0(void* data, unsigned int bytesAvailable, int requestId, void* context,
                                                 PlenkFile::StreamFilterFunc filter, void* filterContext,
                                                 unsigned int* chunkSizeOut);
PlenkFile::ParseReturnValue SndPlayerParseChunk1(void* data, unsigned int bytesAvailable, int requestId, void* context,
                                                 PlenkFile::StreamFilterFunc filter, void* filterContext,
                                                 unsigned int* chunkSizeOut);

// Big-endian reads and writes of the chunk headers' numbers.
inline uint32_t ReadBig32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
inline uint32_t ReadBig24(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }
inline void WriteBig32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

}}}  // namespace qv::audio::core
