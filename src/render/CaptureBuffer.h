// A rectangle of the frame buffer captured into a texture the renderer can
// sample; the stamp manager keeps one as its 512 x 512 stamping map.
#pragma once

#include "host/gx/GXEnum.h"

struct TextureInfo;

// Allocation labels, by the `buffer_function` of Init.
constexpr int kCaptureBufferFunctions = 21;
extern const char* const s_CaptureBufferAllocationString[kCaptureBufferFunctions];

class cCaptureBuffer {
public:
    cCaptureBuffer() = default;
    virtual ~cCaptureBuffer() { Destroy(); }
    cCaptureBuffer(const cCaptureBuffer&) = delete;
    cCaptureBuffer& operator=(const cCaptureBuffer&) = delete;

    // Captures (x, y, w, h) into a w x h texture of `format`, in `pBuffer`
    // or, when null, in memory of its own labelled by `buffer_function`.
    void Init(int x, int y, int w, int h, GXTexFmt format, int buffer_function, void* pBuffer);
    // Moves the captured rectangle; the texture keeps its size.
    void SetEFBCaptureRegion(int x, int y, int w, int h);
    // Copies the frame buffer into the texture: `opt` clears the copied
    // area, `downsample` box-filters twice the rectangle down to it.
    void CaptureEFB(int opt, int downsample, GXTexFmt capture_format);
    void Destroy();

    TextureInfo* pCaptureTexture = nullptr;
    s32 xOrigin = 0, yOrigin = 0, width = 0, height = 0;
    void* pCapturePixels = nullptr;
    u8 bInitialized = 0;
    u8 bAlloced = 0;
};
