// Packing and reading of the sample file's header and chunk headers.
#include "audio/sndplayer/SndPlayerFile.h"

#include "audio/core/Guid.h"

namespace qv { namespace audio { namespace core {

namespace {
// Reads fields most significant bit first.
struct HeaderBitReader {
    // The caller has to provide bytes for every field it reads, as the reader knows no length.
    const uint8_t* p;
    uint32_t bit = 0;
    uint32_t Read(uint32_t n)
    {
        uint32_t v = 0;
        // The upper part of bit picks the byte and the low three bits the place in it: bit 10 is
        // in byte 1, shifted down by 5.
        for (uint32_t i = 0; i < n; ++i, ++bit) v = v << 1 | (p[bit >> 3] >> (7 - (bit & 7)) & 1u);
        return v;
    }
};
// Sets and clears bits one by one, so the output need not be zeroed beforehand. Only the low n
// bits of a value are kept; a larger one loses its top bits.
struct HeaderBitWriter {
    uint8_t* p;
    uint32_t bit = 0;
    void Write(uint32_t v, uint32_t n)
    {
        for (uint32_t i = n; i-- > 0; ++bit) {
            const uint8_t mask = uint8_t(0x80u >> (bit & 7));
            if (v >> i & 1u)
                p[bit >> 3] = uint8_t(p[bit >> 3] | mask);
            else
                p[bit >> 3] = uint8_t(p[bit >> 3] & ~mask);
        }
    }
};
}  // namespace

uint32_t SndPlayerDecoderGuid(uint32_t codec)
{
    // Indexed by SndPlayerCodec, so the entries have to stay in the order of that enum. A new
    // codec needs its entry here and a higher SNDPLAYER_CODEC_MAX.
    static const uint32_t kGuids[SNDPLAYER_CODEC_MAX] = {
        0, 0, MakeGuid("P6B0"), MakeGuid("EXm0"), MakeGuid("Xas1"), MakeGuid("QL31"), MakeGuid("L32P"), MakeGuid("L32S"), 0,
        MakeGuid("Qsp0")};
    return codec < SNDPLAYER_CODEC_MAX ? kGuids[codec] : 0;
}

// The size, the writer and the reader all ask this function and the next, which keeps them agreed
// on which words are present.
bool HasSamplesInRamWord(const SndPlayerHeader& h) { return h.playType == PLAYTYPE_GIGASTREAM; }

bool HasLoopStreamOffsetWord(const SndPlayerHeader& h)
{
    if (!h.loopFlag) return false;
    // A gigastream needs the offset only when its loop starts beyond the part in RAM. With 4000
    // samples in RAM, a loop start of 5000 has the word and one of 3000 does not.
    return h.playType == PLAYTYPE_STREAM || (h.playType == PLAYTYPE_GIGASTREAM && h.loopStart >= h.numSamplesInRam);
}

uint32_t PackedHeaderSize(const SndPlayerHeader& h)
{
    // The fixed fields take 4+4+6+18 and 2+1+29 bits, two words of 32; each optional word adds 4
    // bytes.
    return 8 + 4 * (uint32_t(h.loopFlag != 0) + uint32_t(HasSamplesInRamWord(h)) + uint32_t(HasLoopStreamOffsetWord(h)));
}

// Field order and widths have to match UnpackHeader exactly. The widths limit the values: a sample
// rate up to 262143 and a sample count up to 536870911.
uint32_t PackHeader(const SndPlayerHeader& h, uint8_t* out)
{
    HeaderBitWriter w{out};
    w.Write(h.version, 4);
    w.Write(h.codec, 4);
    // Stored less one, so that 1 to 64 channels fit in 6 bits.
    w.Write(uint32_t(h.numChannels - 1), 6);
    w.Write(uint32_t(h.sampleRate), 18);
    w.Write(h.playType, 2);
    w.Write(h.loopFlag ? 1u : 0u, 1);
    w.Write(uint32_t(h.numSamples), 29);
    if (h.loopFlag) w.Write(uint32_t(h.loopStart), 32);
    if (HasSamplesInRamWord(h)) w.Write(uint32_t(h.numSamplesInRam), 32);
    if (HasLoopStreamOffsetWord(h)) w.Write(h.loopStartStreamOffset, 32);
    return w.bit / 8;
}

const uint8_t* UnpackHeader(const void* data, SndPlayerHeader* out)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // 'H' is 0x48, which in a bare header would mean version 4 with codec 8, so headers of
    // versions 0 and 1 cannot be taken for the prefix.
    if (p[0] == CHUNKTYPE_HEADER) p += kChunkHeaderBytes1;
    HeaderBitReader r{p};
    SndPlayerHeader& h = *out;
    h.version = uint8_t(r.Read(4));
    h.codec = uint8_t(r.Read(4));
    h.numChannels = uint8_t(r.Read(6) + 1);
    h.sampleRate = int32_t(r.Read(18));
    h.playType = uint8_t(r.Read(2));
    h.loopFlag = uint8_t(r.Read(1));
    h.numSamples = int32_t(r.Read(29));
    // The order of these three reads matters: the test for the stream offset compares loopStart
    // with numSamplesInRam, so both have to be set before it.
    h.loopStart = h.loopFlag ? int32_t(r.Read(32)) : -1;
    h.numSamplesInRam = HasSamplesInRamWord(h) ? int32_t(r.Read(32)) : 0;
    h.loopStartStreamOffset = HasLoopStreamOffsetWord(h) ? r.Read(32) : 0;
    return p + r.bit / 8;
}

// The size in a chunk counts its own header. When the result is false, some fields may already be
// filled in and must not be used.
bool ReadChunk(uint32_t version, const void* data, uint32_t available, SndPlayerChunk* out)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    *out = {};
    if (version == 0) {
        if (available < kChunkHeaderBytes0) return false;
        const uint32_t word = ReadBig32(p);
        // A word of 0x80000028 means the request ends here and the chunk has 40 bytes, 32 of them
        // the block.
        out->size = word & 0x7FFFFFFFu;
        out->endsRequest = uint8_t(word >> 31);
        out->numSamples = int32_t(ReadBig32(p + 4));
        // Has to come before the subtraction below, which would wrap round for a size under 8.
        if (out->size < kChunkHeaderBytes0 || out->size > available) return false;
        out->pBlock = p + kChunkHeaderBytes0;
        out->blockBytes = out->size - kChunkHeaderBytes0;
        return true;
    }
    if (available < kChunkHeaderBytes1) return false;
    out->type = p[0];
    out->size = ReadBig24(p + 1);
    out->endsRequest = out->type == CHUNKTYPE_END;
    if (out->size < kChunkHeaderBytes1 || out->size > available) return false;
    // These types carry no block, so the sample count stays 0 and pBlock null. They return before
    // the test for the longer data header, since an end chunk may be only 4 bytes.
    if (out->type == CHUNKTYPE_HEADER || out->type == CHUNKTYPE_END || out->type == CHUNKTYPE_UNUSED) return true;
    // Any other type is taken as data. As size is within the available bytes, this test also
    // covers the read of the sample count.
    if (out->size < kDataChunkHeaderBytes1) return false;
    out->numSamples = int32_t(ReadBig32(p + 4));
    out->pBlock = p + kDataChunkHeaderBytes1;
    out->blockBytes = out->size - kDataChunkHeaderBytes1;
    return true;
}

// A size below the header is reported as a chunk of the header alone, so
// the reader moves on and the player, reading it, ends the request.
PlenkFile::ParseReturnValue SndPlayerParseChunk0(void* data, unsigned int bytesAvailable, int, void*,
                                                 PlenkFile::StreamFilterFunc, void*, unsigned int* chunkSizeOut)
{
    if (bytesAvailable < kChunkHeaderBytes0) return PlenkFile::PARSE_RETURN_MORE_DATA_NEEDED;
    const uint32_t word = ReadBig32(static_cast<const uint8_t*>(data));
    uint32_t size = word & 0x7FFFFFFFu;
    if (size < kChunkHeaderBytes0) size = kChunkHeaderBytes0;
    // A chunk is handed on only when whole; until then the size output is left untouched.
    if (size > bytesAvailable) return PlenkFile::PARSE_RETURN_MORE_DATA_NEEDED;
    *chunkSizeOut = size;
    return word >> 31 ? PlenkFile::PARSE_RETURN_CHUNK_END_REQ : PlenkFile::PARSE_RETURN_CHUNK;
}

PlenkFile::ParseReturnValue SndPlayerParseChunk1(void* data, unsigned int bytesAvailable, int, void*,
                                                 PlenkFile::StreamFilterFunc, void*, unsigned int* chunkSizeOut)
{
    if (bytesAvailable <= kChunkHeaderBytes1) return PlenkFile::PARSE_RETURN_MORE_DATA_NEEDED;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t size = ReadBig24(p + 1);
    if (size < kChunkHeaderBytes1) size = kChunkHeaderBytes1;
    if (size > bytesAvailable) return PlenkFile::PARSE_RETURN_MORE_DATA_NEEDED;
    *chunkSizeOut = size;
    // Format 1 has no flag in the size, so a chunk of its own type marks the end of the request.
    return p[0] == CHUNKTYPE_END ? PlenkFile::PARSE_RETURN_CHUNK_END_REQ : PlenkFile::PARSE_RETURN_CHUNK;
}

}}}  // namespace qv::audio::core
