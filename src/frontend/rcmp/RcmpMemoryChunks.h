// A movie held in memory as a decoder's chunk source: its whole chunks, in
// order, offered as the stream would offer them. One source at a time.
#pragma once

#include "frontend/rcmp/RcmpCodec.h"

namespace RCMP {

class MemoryChunks {
public:
    // Starts over at the data's first chunk; only its whole chunks are read.
    void Reset(const unsigned char* data, unsigned int size);
    // The decoder's functions, reading this source.
    CODEC_IDATA Source(unsigned long maxFramesOutstanding);

private:
    static bool Get(DECODER* decoder, STREAMER*, CHUNK** out);
    static void Release(DECODER*, STREAMER*, CHUNK*) {}

    const unsigned char* mData = nullptr;
    unsigned int mSize = 0, mAt = 0;
    CHUNK mPool[2] = {};
    int mCur = 0;
    static MemoryChunks* sCurrent;
};

}  // namespace RCMP
