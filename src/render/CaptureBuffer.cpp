// Frame-buffer capture into a texture.
#include "render/CaptureBuffer.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GX.h"
#include "host/os/OSReport.h"
#include "render/RenderState.h"
#include "render/TextureInfo.h"

// Captures a rectangle of the embedded frame buffer into texture memory and wraps that memory in a
// texture record for drawing. Init must run first: it fixes the format, finds or allocates the
// pixels and fills in the record, and CaptureEFB does nothing until it has. Each capture then
// reads the stored rectangle and overwrites the same pixels. Destroy gives back the record, and
// the pixels if Init allocated them.
const char* const s_CaptureBufferAllocationString[kCaptureBufferFunctions] = {
    "VANTOR Nothing",           "VANTOR EnvMapFace",          "VANTOR EnvMapSphere",     "VANTOR RVMMap",
    "VANTOR Car Shadow P1",     "VANTOR Car Shadow P2",       "VANTOR Car Shadow P3",    "VANTOR Car Shadow P4",
    "VANTOR Car Stamping",      "VANTOR Reflection",          "VANTOR ScratchPad",       "VANTOR Intensity",
    "VANTOR ZBuffer",           "VANTOR Accumulation",        "VANTOR Accumulation Glow", "VANTOR eighth ScratchPad",
    "VANTOR eighth ScratchPad2", "VANTOR eighth Accumulation", "VANTOR eighth I8",        "VANTOR Specular",
    "VANTOR FE FrameBuffer",
};

void cCaptureBuffer::Init(int x, int y, int w, int h, GXTexFmt format, int buffer_function, void* pBuffer)
{
    xOrigin = x, yOrigin = y, width = w, height = h;
    // Function 0 is only reported; the set-up still goes on.
    if (buffer_function == 0) OSReport("\"This capture buffer function is not supported.\\n\"");
    const u32 size = GXGetTexBufferSize(u16(w), u16(h), format, GX_FALSE, 0);
    if (pBuffer != nullptr) {
        pCapturePixels = pBuffer;
        bAlloced = 0;
    } else {
        bAlloced = 1;
        const bool known = buffer_function >= 0 && buffer_function < kCaptureBufferFunctions;
        // An index outside the label table falls back to label 0 instead of reading past the
        // table. GX needs texture memory aligned to 32 bytes, which holds for a caller's pBuffer
        // too.
        pCapturePixels = operator new(size, kMemCategory_Render,
                                      s_CaptureBufferAllocationString[known ? buffer_function : 0], 0, 32, 0);
        bAssert(pCapturePixels != nullptr);
    }
    TextureInfo* t = eCreateTextureInfo();
    pCaptureTexture = t;
    // A fresh record holds no values; every field not set below reads 0.
    TextureInfoPlatInfo* plat = t->PlatInfo;
    std::memset(static_cast<void*>(t), 0, sizeof(TextureInfo));
    // The clear above also wiped the record's link to its platform data, so the saved pointer goes
    // back before PlatInfo is used below.
    t->PlatInfo = plat;
    t->AlphaUsageType = 0;
    t->AlphaBlendType = 0;
    t->Width = s16(w);
    t->Height = s16(h);
    t->NumMipMapLevels = 0;
    t->TilableUV = 0;
    t->ImageData = pCapturePixels;
    t->PaletteData = nullptr;
    t->PlatInfo->Format = format;
    t->PlatInfo->SetImage(t, format == GX_TF_Z8);
    t->BaseImageSize = int(size);
    bInitialized = 1;
}

// The next CaptureEFB takes both its source rectangle and its destination size from these values.
void cCaptureBuffer::SetEFBCaptureRegion(int x, int y, int w, int h)
{
    xOrigin = x, yOrigin = y, width = w, height = h;
}

void cCaptureBuffer::CaptureEFB(int opt, int downsample, GXTexFmt capture_format)
{
    if (!bInitialized) return;
    const int scale = downsample ? 2 : 1;
    // Depth back to its default (test and write on), colour and alpha written.
    eResetZBuffering();
    // The clear that GXCopyTex can do obeys the current write masks, so depth, colour and alpha
    // writes must be on before the copy.
    eSetColourUpdate(1, 1, true);
    // With downsample, a 256 x 256 buffer reads 512 x 512 pixels from the same origin.
    GXSetTexCopySrc(u16(xOrigin), u16(yOrigin), u16(width * scale), u16(height * scale));
    GXSetTexCopyDst(u16(width), u16(height), capture_format, downsample ? GX_TRUE : GX_FALSE);
    GXCopyTex(pCapturePixels, opt ? GX_TRUE : GX_FALSE);
    // Drawing that follows must not sample the texture before the copy has landed, nor take old
    // texels from the texture cache.
    GXPixModeSync();
    GXInvalidateTexAll();
}

void cCaptureBuffer::Destroy()
{
    eDestroyTextureInfo(pCaptureTexture);
    pCaptureTexture = nullptr;
    // Memory passed to Init stays the caller's to free.
    if (pCapturePixels != nullptr && bAlloced) operator delete(pCapturePixels);
    pCapturePixels = nullptr;
}
