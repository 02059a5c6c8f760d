// One texture the frame buffer is copied into, so that layers can sample
// what was drawn (blur, bloom, shadow maps, car picking and stamping), and
// CPU reads of such a copy.
#pragma once

#include "host/gx/GXEnum.h"

struct TextureInfo;

namespace Rendering {

enum eRT : int {
    eRT_Invalid = -1,
    eRT_ScreenI8, eRT_ScreenBlur, eRT_ScreenTopLeft, eRT_Bloom, eRT_CarPicking, eRT_CarStamping,
    eRT_LogoStamping, eRT_CarBlur, eRT_CarPreview,
    eRT_ShadowMapP1, eRT_ShadowMapP2, eRT_ShadowMapP3, eRT_ShadowMapP4,
    eRT_SunVisibilityP1, eRT_SunVisibilityP2, eRT_SunVisibilityP3, eRT_SunVisibilityP4,
    eRT_Grayscale, eRT_FEAA1, eRT_FEAA2, eRT_FEAA3, eRT_FEAA4,
    eRT_CarReflectionP1, eRT_CarReflectionP2, eRT_CarReflectionP3, eRT_CarReflectionP4,
    eRT_Count,
};
static_assert(eRT_CarReflectionP4 == 25 && eRT_Count == 26);

enum eVFilter : int { eVFilter_Invalid = -1, eVFilter_Off, eVFilter_Blur, eVFilter_Bloom, eVFilter_ShadowMap, eVFilter_Count };

class RenderTexture {
public:
    // Seven vertical copy-filter taps of each filter, summing to 64.
    static const u8 msVFilter[eVFilter_Count][7];

    RenderTexture() = default;
    ~RenderTexture() { deinit(); }
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    // Allocates the image and the texture record "RT_TEXTURE_<rt>"; the copy
    // destination starts at the texture's size.
    void init(eRT rt, GXTexFmt format, u16 width, u16 height, eVFilter vfilter, GXTexFilter texFilter, const char* tag);
    // Frees the image and the record, back to the constructed state.
    void deinit();
    void setSrc(u16 x, u16 y, u16 w, u16 h);
    void setDst(u16 w, u16 h, bool boxFilter);
    // Whether the copy clears the frame buffer afterwards, and to what colour.
    void setClearColor(bool clear, GXColor colour);
    void copyEFB() const;
    // The texel at texture coordinates in [0, 1) as A<<24 | R<<16 | G<<8 | B
    // (an R8 copy repeats its byte); 0 outside or for other formats.
    u32 PeekARGB(float u, float v) const;
    // The RGBA8 texel at (x, y); 0 outside the copy or for other formats.
    u32 PeekARGB(u16 x, u16 y) const;

    TextureInfo* mTexture = nullptr;
    eRT mType = eRT_Invalid;
    eVFilter mVFilter = eVFilter_Invalid;
    u32 mSize = 0;
    void* mBuffer = nullptr;
    GXTexObj mTexObj = {};
    u16 mTextureW = 0, mTextureH = 0;
    u16 mSrcX = 0, mSrcY = 0, mSrcW = 0, mSrcH = 0;
    u16 mDstW = 0, mDstH = 0;
    u32 mFormat = GX_TF_RGBA8;
    u8 mBoxFilter = 0;
    u8 mClear = 0;
    GXColor mClearColor = {0, 0, 0, 0};

private:
    u32 ReadRGBA8(u32 x, u32 y) const;
    u32 ReadR8(u32 x, u32 y) const;
};

}  // namespace Rendering
