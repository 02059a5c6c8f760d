// Plain paint textures (interim; see PaintTexturesInterim.h).
#include "render/PaintTexturesInterim.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GXEnum.h"
#include "render/TextureInfo.h"

// All four start null, and the creators below only return a texture, so whoever calls them stores
// the pointer and later hands it to the matching destroy function.
TextureInfo* PaintGradientMap = nullptr;
TextureInfo* CarPaintBG = nullptr;
TextureInfo* LogoPaintBG = nullptr;
TextureInfo* LogoPaintMemcard = nullptr;

namespace {

TextureInfo* MakePlain(const char* name, int size, int format, const char* tag)
{
    // Every format other than CMPR and IA8 falls through to 32 bits.
    const int type = format == GX_TF_CMPR ? TEXCOMP_S3TC : format == GX_TF_IA8 ? TEXCOMP_IA8 : TEXCOMP_32BIT;
    // CMPR packs two texels to a byte, IA8 takes two bytes a texel and the rest four. A 512 CMPR
    // image is 131072 bytes, the same as a 256 IA8 one, while a 512 RGBA8 image is 1048576.
    const int bytes = format == GX_TF_CMPR ? size * size / 2 : format == GX_TF_IA8 ? size * size * 2 : size * size * 4;
    void* image = operator new(size_t(bytes), kMemCategory_Render, tag, 0, 32, 0);
    bAssert(image != nullptr);
    std::memset(image, 0, size_t(bytes));
    TextureInfo* texture = eCreateTextureInfo();
    texture->Setup(name, image, size, size, type, nullptr, 0, 0, 0, 0);
    texture->Init(false);
    return texture;
}

void Destroy(TextureInfo* texture)
{
    if (texture == nullptr) return;
    // The image goes first because its pointer is kept in the record that the next call destroys.
    operator delete(texture->ImageData);
    eDestroyTextureInfo(texture);
}

}  // namespace

TextureInfo* CreateGradientTexture() { return MakePlain("CAR_GRADIENT_MAP", 256, GX_TF_RGBA8, "CarGradientMap"); }

TextureInfo* CreateCarPaintTexture(const char* name, int format)
{
    bAssertMsg(format == GX_TF_RGBA8 || format == GX_TF_CMPR, "(GXTexFmt)format == GX_TF_RGBA8 || (GXTexFmt)format == GX_TF_CMPR");
    // A null name gets a default, so every texture is set up with a name.
    return MakePlain(name ? name : "CAR_PAINT", 512, format, "CarPaintTexture");
}

TextureInfo* CreateLogoPaintTexture(const char* name, int format)
{
    bAssertMsg(format == GX_TF_IA8 || format == GX_TF_CMPR, "(GXTexFmt)format == GX_TF_IA8 || (GXTexFmt)format == GX_TF_CMPR");
    return MakePlain(name ? name : "LOGO_PAINT", 256, format, "LogoPaintTexture");
}

void DestroyGradientTexture(TextureInfo* texture) { Destroy(texture); }
void DestroyCarPaintTexture(TextureInfo* texture) { Destroy(texture); }
void DestroyLogoPaintTexture(TextureInfo* texture) { Destroy(texture); }
