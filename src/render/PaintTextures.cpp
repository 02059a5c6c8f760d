// Car paint textures: creation, the gradient, whitening and DXT1 of whole textures.
#include "render/PaintTextures.h"

#include <algorithm>
#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GXEnum.h"
#include "host/os/OSReport.h"
#include "render/PaintTextureDXT.h"
#include "render/Swizzle.h"
#include "render/TextureInfo.h"
#include "render/Vantor.h"

TextureInfo* PaintGradientMap = nullptr;
TextureInfo* CarPaintBG = nullptr;
TextureInfo* LogoPaintBG = nullptr;
TextureInfo* LogoPaintMemcard = nullptr;

namespace {

TextureInfo* MakeWhite(const char* name, int size, int type, const char* tag)
{
    TextureInfo* texture = eCreateTextureInfo();
    // Setup runs first and without an image, because the allocation below takes its byte count
    // from BaseImageSize.
    texture->Setup(name, nullptr, size, size, type, nullptr, 0, 0, 0, 0);
    void* image = operator new(size_t(texture->BaseImageSize), kMemCategory_Render, tag, 0, 32, 0);
    bAssert(image != nullptr);
    texture->ImageData = image;
    // Whitening needs the format from Setup and the image pointer just stored, and it comes before
    // Init so that the texture is initialised with its contents ready.
    SetToWhite(texture);
    texture->Init(false);
    return texture;
}

void Destroy(TextureInfo* texture)
{
    if (texture == nullptr) return;
    // The image goes first because its pointer is kept in the record that is destroyed below.
    operator delete(texture->ImageData);
    texture->ImageData = nullptr;
    eDestroyTextureInfo(texture);
}

float Clamp255(float v) { return std::clamp(v, 0.0f, 255.0f); }

bool IsCompressed(const TextureInfo* texture)
{
    bAssertMsg(texture && texture->ImageCompressionType == TEXCOMP_S3TC,
               "pTexCmpr && pTexCmpr->ImageCompressionType == TEXCOMP_S3TC");
    return texture != nullptr && texture->ImageCompressionType == TEXCOMP_S3TC;
}

}  // namespace

TextureInfo* CreateCarPaintTexture(const char* name, int format)
{
    bAssertMsg(format == GX_TF_RGBA8 || format == GX_TF_CMPR,
               "(GXTexFmt)format == GX_TF_RGBA8 || (GXTexFmt)format == GX_TF_CMPR");
    const int type = format == GX_TF_CMPR ? TEXCOMP_S3TC : TEXCOMP_32BIT;
    return MakeWhite(name ? name : "CAR_PAINT", 512, type, "CarPaintTexture");
}

TextureInfo* CreateLogoPaintTexture(const char* name, int format)
{
    bAssertMsg(format == GX_TF_IA8 || format == GX_TF_CMPR,
               "(GXTexFmt)format == GX_TF_IA8 || (GXTexFmt)format == GX_TF_CMPR");
    const int type = format == GX_TF_CMPR ? TEXCOMP_S3TC : TEXCOMP_IA8;
    TextureInfo* texture = MakeWhite(name ? name : "LOGO_PAINT", 256, type, "LogoPaintTexture");
    // Registered under its name hash, so it must be freed through DestroyLogoPaintTexture, which
    // takes the entry out again.
    eAddOtherVantorTexture(texture->NameHash, texture);
    return texture;
}

TextureInfo* CreateGradientTexture() { return MakeWhite("CAR_GRADIENT_MAP", 256, TEXCOMP_32BIT, "CarGradientMap"); }

void DestroyCarPaintTexture(TextureInfo* texture) { Destroy(texture); }

void DestroyLogoPaintTexture(TextureInfo* texture)
{
    if (texture == nullptr) return;
    // Removed from the look-up before the memory goes, while NameHash can still be read; otherwise
    // a search by name could return a freed texture.
    eRemoveOtherVantorTexture(texture->NameHash);
    Destroy(texture);
}

void DestroyGradientTexture(TextureInfo* texture) { Destroy(texture); }

void UpdateGradientTexture(TextureInfo* texture, unsigned int colourA, unsigned int colourB)
{
    if (texture == nullptr || texture->ImageData == nullptr) return;
    const int w = texture->Width, h = texture->Height;
    u8* image = static_cast<u8*>(texture->ImageData);
    for (int x = 0; x < w; ++x) {
        // Each ramp climbs from 0 to 1 over 85 columns and then stays there: t1 is full at column
        // 85, t2 at 170 and t3 at 255.
        const float t1 = Clamp255(3.0f * float(x)) / 255.0f;
        const float t2 = Clamp255(3.0f * float(x - 85)) / 255.0f;
        const float t3 = Clamp255(3.0f * float(x - 170)) / 255.0f;
        u8 col[3];
        for (int c = 0; c < 3; ++c) {
            // Shifts of 16, 8 and 0 pick red, green and blue; the top byte of the colours is
            // ignored.
            const int shift = 16 - 8 * c;
            const float a = float((colourA >> shift) & 0xFF), b = float((colourB >> shift) & 0xFF);
            float v = Clamp255(t1 * b);
            // Each step blends from the previous result, so their order matters. With a = 200 and
            // b = 100, column 85 gives 100, column 170 gives 200 and column 255 gives 255.
            v = Clamp255(v + t2 * (a - v));
            v = Clamp255(v + t3 * (255.0f - v));
            col[c] = u8(v);
        }
        for (int y = 0; y < h; ++y) {
            // Linear 0xAARRGGBB, as the tiling expects it.
            u8* p = image + (y * w + x) * 4;
            // With 256 rows, row 128 gets alpha 128. The check on h avoids a division by zero for
            // a single row.
            p[0] = h > 1 ? u8(255 * y / (h - 1)) : 0;
            p[1] = col[0], p[2] = col[1], p[3] = col[2];
        }
    }
    // The tiling works in place on the whole image, so it must wait until every linear texel is
    // written. The loops assume four bytes a texel, as CreateGradientTexture makes them.
    eSwizzle32Bit(image, image, u32(w), u32(h));
    texture->Init(false);
}

void SetToWhite(void* data, int size)
{
    std::memset(data, 0xFF, size_t(size));
    DCFlushRange(data, u32(size));
}

void SetToWhite(TextureInfo* texture)
{
    switch (texture->ImageCompressionType) {
    case TEXCOMP_16BIT:
    case TEXCOMP_24BIT:
    case TEXCOMP_32BIT:
    case TEXCOMP_I4:
    case TEXCOMP_IA4:
    case TEXCOMP_I8:
    case TEXCOMP_IA8: SetToWhite(texture->ImageData, texture->BaseImageSize); break;
    // Bytes of 0xFF would not be white in DXT1: with equal end colours, index 3 means transparent.
    // Such textures therefore need real white blocks with index 0.
    case TEXCOMP_S3TC: SetToWhiteDXT(texture->ImageData, texture->BaseImageSize); break;
    default: bAssertMsg(false, "Unsupported texture format"); break;
    }
}

void CompressDXT(TextureInfo* pTexCmpr, TextureInfo* pTexUncmpr)
{
    if (!IsCompressed(pTexCmpr)) return;
    bAssertMsg(pTexUncmpr, "pTexUncmpr");
    if (pTexUncmpr == nullptr) return;
    // Width and height come from the compressed texture, so the uncompressed image must hold at
    // least that many RGBA8 texels.
    CompressDXT(pTexCmpr->ImageData, pTexUncmpr->ImageData, pTexCmpr->Width, pTexCmpr->Height);
}

void UncompressDXT(TextureInfo* pTexUncmpr, TextureInfo* pTexCmpr)
{
    bAssertMsg(pTexUncmpr && pTexUncmpr->ImageCompressionType == TEXCOMP_32BIT,
               "pTexUncmpr && pTexUncmpr->ImageCompressionType == TEXCOMP_32BIT");
    // A null texture or a wrong format on either side leaves the destination untouched.
    if (pTexUncmpr == nullptr || pTexUncmpr->ImageCompressionType != TEXCOMP_32BIT || !IsCompressed(pTexCmpr)) return;
    UncompressDXT(pTexUncmpr->ImageData, pTexCmpr->ImageData, pTexCmpr->Width, pTexCmpr->Height);
}
