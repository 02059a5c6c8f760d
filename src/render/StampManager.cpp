// The stamp queue: layers drawn through the polygon renderer, captured, copied
// or compressed into the output texture.
#include "render/StampManager.h"

#include <cstring>

#include "core/Korb.hpp"
#include "host/gx/GX.h"
#include "render/MousePointer.h"
#include "render/PaintTextures.h"
#include "render/RenderState.h"
#include "render/TextureInfo.h"

namespace {
// The capture buffer's allocation label.
constexpr int kStampingFunction = 8;
}  // namespace

// Composes textured layers in the frame buffer and turns the result into a texture. Requests are
// copied into a fixed queue; RenderAll takes them in order, and for each one Render draws the
// layers, captures them, fills the output and runs the callback. All stamps share one capture
// buffer, so a result that has no output texture lasts only until the next stamp is captured.
int eStampChunkMode(unsigned char flags)
{
    // The first match wins, so the order of the tests ranks the flags: 0x44 gives 126, not 119.
    // The write flags play no part, so 0x03 gives 103.
    if (flags & STAMPCHUNK_GRADIENT_MULTIPLY) return 126;
    if (flags & STAMPCHUNK_MULTIPLY) return 119;
    if (flags & STAMPCHUNK_ADDITIVE) return 120;
    if (flags & STAMPCHUNK_ALPHA_FROM_GREEN) return 121;
    if (flags & STAMPCHUNK_GRADIENT) return 125;
    return 103;
}

eStampManager::eStampManager()
{
    // Queued chunks start from zero bytes (colour 0), not from their defaults.
    std::memset(static_cast<void*>(mStampBuffer), 0, sizeof(mStampBuffer));
}

cCaptureBuffer& eStampManager::StampingMap()
{
    // Set up at the largest size and in the 32-bit format, so that smaller and 16-bit captures fit
    // the same memory.
    if (!mStampingMap.bInitialized)
        mStampingMap.Init(0, 0, kStampingMapSize, kStampingMapSize, GX_TF_RGBA8, kStampingFunction, nullptr);
    return mStampingMap;
}

void eStampManager::AddStamp(const eStampDef& stamp)
{
    bAssertMsg(mNbStamp < MAX_STAMP_BUFFER, "mNbStamp < MAX_STAMP_BUFFER");
    // Repeats the assertion as a plain test, so the 49th request is dropped and not written past
    // the array if the assertion lets the code run on.
    if (mNbStamp >= MAX_STAMP_BUFFER) return;
    mStampBuffer[mNbStamp++] = stamp;
}

void eStampManager::RenderAll()
{
    // The count is read again on each pass, so a stamp that a callback queues is drawn in this
    // same run. Slots are freed only after the loop, so such stamps share the 48 places.
    for (int i = 0; i < mNbStamp; ++i) Render(mStampBuffer[i]);
    mNbStamp = 0;
}

void eStampManager::Render(const eStampDef& stamp)
{
    // With no depth test and an alpha test that always passes, each layer lands on top of the ones
    // before it, and texels with alpha 0 are drawn too.
    eSetZBuffering(0, 0);
    eSetZCompLoc(1);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    // Every layer covers the whole output: a layer smaller than its output
    // (a car's gradient over the garage's paint canvas) would paint a corner
    // and leave the rest of the capture as the frame buffer held it.
    const int width = stamp.mOutputTexture != nullptr ? stamp.mOutputTexture->Width : 0;
    const int height = stamp.mOutputTexture != nullptr ? stamp.mOutputTexture->Height : 0;
    for (const eStampChunk& chunk : stamp.mStampChunkArray) {
        if (chunk.mTextureInfo == nullptr || chunk.mFlags == 0) continue;
        eSetColourUpdate(chunk.mFlags & STAMPCHUNK_WRITE_COLOUR, chunk.mFlags & STAMPCHUNK_WRITE_ALPHA, true);
        // When switched on, the hardware writes the constant 255 as alpha in place of the layer's
        // own.
        GXSetDstAlpha((chunk.mFlags & STAMPCHUNK_WRITE_DEST_ALPHA) ? GX_TRUE : GX_FALSE, 255);
        StampTexture(chunk.mTextureInfo, chunk.mGradientMap, eStampChunkMode(chunk.mFlags), chunk.mColor, width,
                     height);
    }
    // Puts the write state back, so the last layer's flags don't affect later drawing.
    GXSetDstAlpha(GX_FALSE, 255);
    eSetColourUpdate(1, 1, true);

    cCaptureBuffer& map = StampingMap();
    TextureInfo* capture = map.pCaptureTexture;
    TextureInfo* output = stamp.mOutputTexture;
    if (output != nullptr) {
        bAssertMsg(output->Width <= capture->Width,
                   "stampBufferP->mOutputTexture->Width <= mStampingMap.GetTexture()->Width");
        bAssertMsg(output->Height <= capture->Height,
                   "stampBufferP->mOutputTexture->Height <= mStampingMap.GetTexture()->Height");
        map.SetEFBCaptureRegion(0, 0, output->Width, output->Height);
    } else {
        map.SetEFBCaptureRegion(0, 0, capture->Width, capture->Height);
    }
    const int type = (output != nullptr ? output : capture)->ImageCompressionType;
    // The capture is made in the format of a 16-bit output, so it can be copied byte for byte. A
    // DXT output is captured in 32 bits, which the compressor then reads.
    const GXTexFmt format = type == TEXCOMP_16BIT || type == TEXCOMP_16BIT_3555 ? GX_TF_RGB5A3 : GX_TF_RGBA8;
    map.CaptureEFB(1, stamp.mBoxFiltering, format);
    // The processor reads the captured pixels next, so the graphics hardware has to finish writing
    // them first.
    GXDrawDone();

    if (output != nullptr) CopyToOutput(output, capture);
    if (stamp.mCallback != nullptr) stamp.mCallback(stamp.mCallbackParam);
    GXPixModeSync();
    // The texels changed in memory, and the texture cache may still hold the old ones.
    GXInvalidateTexAll();
}

void eStampManager::CopyToOutput(TextureInfo* pOutputTexture, TextureInfo* pCaptureTexture)
{
    switch (pOutputTexture->ImageCompressionType) {
    case TEXCOMP_16BIT:
    case TEXCOMP_16BIT_3555:
    case TEXCOMP_32BIT:
        bAssertMsg(pOutputTexture->BaseImageSize <= pCaptureTexture->BaseImageSize,
                   "pOutputTexture->BaseImageSize <= pCaptureTexture->BaseImageSize");
        // The copy takes the output's size, so a larger output would read past the end of the
        // capture.
        if (pOutputTexture->BaseImageSize > pCaptureTexture->BaseImageSize) return;
        std::memcpy(pOutputTexture->ImageData, pCaptureTexture->ImageData, size_t(pOutputTexture->BaseImageSize));
        pOutputTexture->Init(false);
        pCaptureTexture->Init(false);
        break;
    case TEXCOMP_S3TC:
        // DXT1 takes 4 bits a texel against 32 in the capture, hence the 8: 1,048,576 captured
        // bytes compress to 131,072.
        bAssertMsg(pOutputTexture->BaseImageSize <= (pCaptureTexture->BaseImageSize / 8),
                   "pOutputTexture->BaseImageSize <= (pCaptureTexture->BaseImageSize / 8)");
        if (pOutputTexture->BaseImageSize > pCaptureTexture->BaseImageSize / 8) return;
        CompressDXT(pOutputTexture, pCaptureTexture);
        break;
    default: bAssertMsg(false, "Unsupported texture format!"); break;
    }
}

eStampManager* eGetStampManager() { return &TheStampManager; }

void eRenderStamps() { TheStampManager.RenderAll(); }
