/*
 * Walks a movie in memory chunk by chunk, pointing into the caller's data, which must therefore
 * outlive the chunks. Get is static and finds its object through sCurrent, so Source has to be
 * called before decoding starts.
 */
#include "frontend/rcmp/RcmpMemoryChunks.h"

#include "frontend/rcmp/RcmpAvPlayer.h"

namespace RCMP {

MemoryChunks* MemoryChunks::sCurrent = nullptr;

void MemoryChunks::Reset(const unsigned char* data, unsigned int size)
{
    mData = data;
    mSize = RcmpWholeChunks(data, size);
    mAt = 0;
    mCur = 0;
}

CODEC_IDATA MemoryChunks::Source(unsigned long maxFramesOutstanding)
{
    sCurrent = this;
    return {nullptr, Get, Release, maxFramesOutstanding};
}

bool MemoryChunks::Get(DECODER* decoder, STREAMER*, CHUNK** out)
{
    MemoryChunks& m = *sCurrent;
    while (m.mAt < m.mSize) {
        const unsigned char* p = m.mData + m.mAt;
        // The stored size spans the chunk with its header, since adding it reaches the next chunk.
        // Bytes 10 27 00 00 give 10000.
        const unsigned int size = p[4] | p[5] << 8 | p[6] << 16 | static_cast<unsigned int>(p[7]) << 24;
        m.mAt += size;
        // The two pool entries alternate, so a chunk stays intact while the next one is offered.
        m.mCur ^= 1;
        CHUNK* chunk = &m.mPool[m.mCur];
        *chunk = {nullptr, p, size};
        if (AV_PLAYER::OfferChunk(decoder, chunk)) {
            *out = chunk;
            return true;
        }
    }
    return false;
}

}  // namespace RCMP
