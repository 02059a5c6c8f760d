// The sound check container's identify, chunk and data parsers.
#include "lib/SoundCheckFormat.h"

#include <cstring>

using namespace qv::audio::core;

namespace SoundCheckFormat {

namespace {

// Each parser keeps whether it is past the header; the reader clears both
// contexts for every request.
struct CheckParserState {
    // The chunk parser uses 0 and 1 only. The data parser goes on to 2 once a chunk has been
    // handed out, so 1 means that the header is read and no chunk has followed it yet.
    uint32_t headerDone;
};

uint32_t ReadCheckU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
uint32_t CheckPadded(uint32_t bytes) { return (bytes + 3u) & ~3u; }

// Returns 0 for a match, so callers test for a result other than 0. The size is tested first to
// keep the compare inside a short buffer.
int IdentifyCheck(const void* data, uint32_t size) { return size >= 4 && std::memcmp(data, "SCK0", 4) == 0 ? 0 : 1; }

// Only measures pieces and leaves their meaning to ParseCheckData. When more data is needed,
// *consumed stays 0, so the same bytes have to be offered again with more behind them.
ParseReturnValue ParseCheckChunk(void* context, const void* data, uint32_t size, uint32_t, uint32_t* consumed)
{
    auto* s = static_cast<CheckParserState*>(context);
    const auto* b = static_cast<const uint8_t*>(data);
    *consumed = 0;
    if (!s->headerDone) {
        if (size < kHeaderBytes) return PARSE_RETURN_MORE_DATA_NEEDED;
        s->headerDone = 1;
        *consumed = kHeaderBytes;
        return PARSE_RETURN_CHUNK;
    }
    if (size < kChunkHeadBytes) return PARSE_RETURN_MORE_DATA_NEEDED;
    const uint32_t bytes = ReadCheckU32(b);
    // A count past what is left is damage: the rest goes as one unusable chunk.
    if (bytes > size - kChunkHeadBytes) {
        *consumed = size;
        return PARSE_RETURN_CHUNK_END_REQ;
    }
    // The last chunk may come without its padding. A 5-byte chunk takes 8 + 8 = 16 bytes, but only
    // 13 when the data ends there.
    const uint32_t whole = kChunkHeadBytes + CheckPadded(bytes);
    *consumed = whole < size ? whole : size;
    return PARSE_RETURN_CHUNK;
}

// Returns 1 for a usable piece and 0 for a refused one. The first call fills only `info`, and
// later calls fill only the out parameters.
int ParseCheckData(void* context, const void* data, uint32_t size, const void** outData, uint32_t* outSize,
              int32_t* outSamples, uint8_t* outNewStream, uint8_t*, GenericFileInfo* info)
{
    auto* s = static_cast<CheckParserState*>(context);
    const auto* b = static_cast<const uint8_t*>(data);
    if (s->headerDone == 0) {
        if (size < kHeaderBytes || IdentifyCheck(data, size) != 0) return 0;
        info->decoderGuid = ReadCheckU32(b + 4);
        info->numChannels = ReadCheckU32(b + 8);
        info->sampleRate = float(ReadCheckU32(b + 12));
        info->numSamples = int32_t(ReadCheckU32(b + 16));
        s->headerDone = 1;
        return 1;
    }
    if (size < kChunkHeadBytes) return 0;
    const uint32_t bytes = ReadCheckU32(b);
    // The same test as in ParseCheckChunk, so the damaged rest which that parser passes on as one
    // chunk is refused here.
    if (bytes > size - kChunkHeadBytes) return 0;
    *outData = b + kChunkHeadBytes;
    *outSize = bytes;
    *outSamples = int32_t(ReadCheckU32(b + 4));
    *outNewStream = s->headerDone == 1;
    // Set after *outNewStream is worked out, so only the first chunk behind the header is marked
    // as a new stream.
    s->headerDone = 2;
    return 1;
}

const GenericFormatDesc kCheckDesc = {nullptr, &IdentifyCheck, &ParseCheckChunk, &ParseCheckData, kFormatGuid, 4, sizeof(CheckParserState)};

}  // namespace

const GenericFormatDesc& Desc() { return kCheckDesc; }

bool IsWhole(const uint8_t* data, size_t size)
{
    if (size < kHeaderBytes || IdentifyCheck(data, uint32_t(size)) != 0) return false;
    // Wider than the 32-bit counts it adds up, so a sum that runs past 32 bits cannot wrap round
    // to the header's value.
    uint64_t samples = 0;
    size_t at = kHeaderBytes;
    while (at < size) {
        if (size - at < kChunkHeadBytes) return false;
        const uint32_t bytes = ReadCheckU32(data + at);
        if (bytes > size - at - kChunkHeadBytes) return false;
        samples += ReadCheckU32(data + at + 4);
        // The step stops at the end of the file, so `at` never passes `size` and the subtractions
        // above cannot go below zero.
        at += kChunkHeadBytes + CheckPadded(bytes) < size - at ? kChunkHeadBytes + CheckPadded(bytes) : size - at;
    }
    // Without the first test a bare header with a sample count of 0 would pass, because the sum is
    // 0 as well.
    return at > kHeaderBytes && samples == ReadCheckU32(data + 16);
}

}  // namespace SoundCheckFormat
