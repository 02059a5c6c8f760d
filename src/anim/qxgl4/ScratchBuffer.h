// Shared scratch buffers of the blenders (0: run blender, 1: turn blender).
#pragma once

namespace QxGL4Anim {

struct ScratchBuffer {
    void* mBuffer = nullptr;
    int mSize = 0;  // bytes
    int mRefCount = 0;

    static ScratchBuffer* GetScratchBuffer(int index);
    // Drops one reference; the last one frees the buffer.
    void FreeBuffer();
};

struct ScratchBufferHelper {
    static ScratchBuffer mScratchBuffers[3];
};

}  // namespace QxGL4Anim
