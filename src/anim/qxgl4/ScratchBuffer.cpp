// Shared scratch buffers of the blenders.
#include "anim/qxgl4/ScratchBuffer.h"

#include "anim/qxgl4/QxGL4Internal.h"

namespace QxGL4Anim {

ScratchBuffer ScratchBufferHelper::mScratchBuffers[3];

// The index must be 0 to 2.
ScratchBuffer* ScratchBuffer::GetScratchBuffer(int index) { return &ScratchBufferHelper::mScratchBuffers[index]; }

void ScratchBuffer::FreeBuffer()
{
    --mRefCount;
    // mSize keeps its old value; UseScratchPose tests mBuffer first, so a null buffer is allocated
    // again.
    if (mBuffer && mRefCount < 1) {
        QxGL4Internal::QxGL4Free(mBuffer, mSize);
        mBuffer = nullptr;
    }
}

}  // namespace QxGL4Anim
