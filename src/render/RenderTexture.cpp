// Frame-buffer copies into textures and CPU reads of them.
#include "render/RenderTexture.h"

#include <cmath>
#include <cstdio>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GX.h"
#include "host/os/OSReport.h"
#include "render/TextureInfo.h"
#include "render/VideoOutput.h"

namespace Rendering {

// Copies a rectangle of the embedded frame buffer into a texture image and lets the CPU read
// texels back. init allocates the one image that both the texture record and the GX texture object
// point at. setSrc, setDst and setClearColor only store settings, which take effect when copyEFB
// hands them to GX. The readers use the stored destination width and format to find a texel in the
// tiled image, so these must still match the last copy.
const u8 RenderTexture::msVFilter[eVFilter_Count][7] = {
    {0, 0, 21, 22, 21, 0, 0},     // off
    {10, 10, 8, 8, 8, 10, 10},    // blur
    {7, 7, 12, 12, 12, 7, 7},     // bloom
    {32, 0, 0, 0, 0, 0, 32},      // shadow map
};

namespace {

// The format a copy format is sampled as.
GXTexFmt SamplingFormat(GXTexFmt format)
{
    // A copy format names the channels to write, but the texture unit reads them back through the
    // intensity format of the same texel size: a GX_CTF_R8 copy is sampled as GX_TF_I8.
    switch (static_cast<u32>(format)) {
    case GX_CTF_R4: return GX_TF_I4;
    case GX_CTF_RA4: return GX_TF_IA4;
    case GX_CTF_RA8:
    case GX_CTF_RG8:
    case GX_CTF_GB8: return GX_TF_IA8;
    case GX_CTF_A8:
    case GX_CTF_R8:
    case GX_CTF_G8:
    case GX_CTF_B8: return GX_TF_I8;
    default: return format;
    }
}

int CompressionType(GXTexFmt sampled)
{
    // Expects the result of SamplingFormat; a raw copy format such as GX_CTF_R8 would fall through
    // to TEXCOMP_32BIT.
    switch (sampled) {
    case GX_TF_CMPR: return TEXCOMP_DXTC1;
    case GX_TF_I4: return TEXCOMP_I4;
    case GX_TF_IA4: return TEXCOMP_IA4;
    case GX_TF_I8: return TEXCOMP_I8;
    case GX_TF_IA8: return TEXCOMP_IA8;
    case GX_TF_RGB565: return TEXCOMP_16BIT_565;
    default: return TEXCOMP_32BIT;
    }
}

}  // namespace

void RenderTexture::init(eRT rt, GXTexFmt format, u16 width, u16 height, eVFilter vfilter, GXTexFilter texFilter,
                         const char* tag)
{
    // A second init needs a deinit first, or the old image and record would be lost.
    bAssertMsg(mBuffer == nullptr, "mBuffer==NULL");
    mType = rt;
    mFormat = format;
    mTextureW = mDstW = width;
    mTextureH = mDstH = height;
    mVFilter = vfilter;
    // The size covers whole tiles: 5 x 5 texels in RGBA8 take 2 x 2 tiles of 64 bytes, 256 in all.
    mSize = GXGetTexBufferSize(width, height, format, GX_FALSE, 0);
    mBuffer = operator new(mSize, kMemCategory_RenderMEM1Temp, tag, 0, 32, 0);
    bAssert(mBuffer != nullptr);

    const GXTexFmt sampled = SamplingFormat(format);
    char name[32];
    std::snprintf(name, sizeof(name), "RT_TEXTURE_%d", int(rt));
    mTexture = eCreateTextureInfo();
    mTexture->Setup(name, mBuffer, width, height, CompressionType(sampled), nullptr, 0, 0, 0, 0);
    // CompressionType folds several formats into TEXCOMP_32BIT, so the record is given the exact
    // GX format here.
    mTexture->PlatInfo->Format = sampled;
    mTexture->Init(false);

    bAssertMsg(texFilter == GX_NEAR || texFilter == GX_LINEAR, "texFilter == GX_NEAR || texFilter == GX_LINEAR");
    GXInitTexObj(&mTexObj, mBuffer, width, height, sampled, GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXInitTexObjLOD(&mTexObj, texFilter, texFilter, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
}

void RenderTexture::deinit()
{
    operator delete(mBuffer);
    eDestroyTextureInfo(mTexture);
    mTexture = nullptr;
    mType = eRT_Invalid;
    mVFilter = eVFilter_Invalid;
    mSize = 0;
    mBuffer = nullptr;
    mTexObj = {};
    // The source rectangle goes back to empty and init does not set it, so setSrc must come before
    // the next copyEFB.
    mTextureW = mTextureH = mSrcX = mSrcY = mSrcW = mSrcH = mDstW = mDstH = 0;
    mFormat = GX_TF_RGBA8;
    mBoxFilter = mClear = 0;
    mClearColor = {0, 0, 0, 0};
}

void RenderTexture::setSrc(u16 x, u16 y, u16 w, u16 h)
{
    mSrcX = x, mSrcY = y, mSrcW = w, mSrcH = h;
}

void RenderTexture::setDst(u16 w, u16 h, bool boxFilter)
{
    // The image keeps the size init allocated, so a larger destination would make the copy write
    // past it. With the box filter GX halves both directions: a 640 x 480 source fills 320 x 240.
    mDstW = w, mDstH = h;
    mBoxFilter = boxFilter ? 1 : 0;
}

void RenderTexture::setClearColor(bool clear, GXColor colour)
{
    mClear = clear ? 1 : 0;
    mClearColor = colour;
}

void RenderTexture::copyEFB() const
{
    bAssertMsg(mBuffer != nullptr, "mBuffer!=NULL");
    bAssertMsg(mVFilter > eVFilter_Invalid && mVFilter < eVFilter_Count,
               "mVFilter > eVFilter_Invalid && mVFilter < eVFilter_Count");
    const GXRenderModeObj* mode = VideoOutput::renderMode();
    GXSetCopyFilter(mode->aa, mode->samplePattern, GX_TRUE, msVFilter[mVFilter]);
    GXSetTexCopySrc(mSrcX, mSrcY, mSrcW, mSrcH);
    GXSetTexCopyDst(mDstW, mDstH, static_cast<GXTexFmt>(mFormat), mBoxFilter);
    // The clear that goes with a copy obeys the depth and colour write masks, so all are opened
    // first. This bypasses the depth cache of RenderState.h, which stays unaware until a reset.
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
    GXSetColorUpdate(GX_TRUE);
    GXSetAlphaUpdate(GX_TRUE);
    // 0xFFFFFF is the farthest 24-bit depth, so after a clearing copy anything drawn can pass a
    // nearer-than test.
    GXSetCopyClear(mClearColor, 0xFFFFFF);
    GXCopyTex(mBuffer, mClear);
    // Keeps later drawing from overtaking the copy; the invalidate then makes the texture unit
    // fetch the new image instead of cached texels.
    GXPixModeSync();
    GXInvalidateTexAll();
}

// 4 x 4 tiles of 64 bytes: alpha-red pairs, then green-blue pairs.
u32 RenderTexture::ReadRGBA8(u32 x, u32 y) const
{
    // Rounds up to whole tiles. At width 10 a row has 3 tiles, so texel (5, 6) lies in tile 4 at
    // byte 256, with alpha and red at 274 and 275, green and blue at 306 and 307.
    const u32 tilesPerRow = (mDstW + 3u) / 4u;
    const u8* tile = static_cast<const u8*>(mBuffer) + ((y / 4) * tilesPerRow + x / 4) * 64;
    const u32 at = 2 * ((y % 4) * 4 + x % 4);
    return u32(tile[at]) << 24 | u32(tile[at + 1]) << 16 | u32(tile[at + 32]) << 8 | tile[at + 33];
}

// 8 x 4 tiles of 32 bytes.
u32 RenderTexture::ReadR8(u32 x, u32 y) const
{
    const u32 tilesPerRow = (mDstW + 7u) / 8u;
    const u8* tile = static_cast<const u8*>(mBuffer) + ((y / 4) * tilesPerRow + x / 8) * 32;
    const u32 v = tile[(y % 4) * 8 + x % 8];
    return v << 24 | v << 16 | v << 8 | v;
}

u32 RenderTexture::PeekARGB(float u, float v) const
{
    bAssertMsg(mBuffer != nullptr, "mBuffer!=NULL");
    // Written as a negated range test so that NaN coordinates also return 0.
    if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f) || mDstW == 0 || mDstH == 0) return 0;
    // The coordinate rounds up; just below 1 that is one past the last
    // texel, which reads the last one instead.
    u32 x = u32(std::ceil(float(mDstW) * u)), y = u32(std::ceil(float(mDstH) * v));
    if (x >= mDstW) x = mDstW - 1u;
    if (y >= mDstH) y = mDstH - 1u;
    // The graphics processor writes memory behind the CPU's cache, so stale lines must go before
    // reading. This does not wait for the copy, which must already have finished.
    DCInvalidateRange(mBuffer, mSize);
    if (mFormat == GX_TF_RGBA8) return ReadRGBA8(x, y);
    if (mFormat == GX_CTF_R8) return ReadR8(x, y);
    return 0;
}

u32 RenderTexture::PeekARGB(u16 x, u16 y) const
{
    bAssertMsg(mBuffer != nullptr, "mBuffer!=NULL");
    if (x >= mDstW || y >= mDstH || mFormat != GX_TF_RGBA8) return 0;
    DCInvalidateRange(mBuffer, mSize);
    return ReadRGBA8(x, y);
}

}  // namespace Rendering
