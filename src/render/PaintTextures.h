// The car paint textures: the body paint, logo, gradient and their white
// start, and DXT1 compression of whole textures (raw image helpers are in
// PaintTextureDXT.h).
#pragma once

struct TextureInfo;

// The paint textures the front end draws and saves, made with its render
// textures; the gradient is null outside the front end.
extern TextureInfo* PaintGradientMap;
extern TextureInfo* CarPaintBG;
extern TextureInfo* LogoPaintBG;
extern TextureInfo* LogoPaintMemcard;

// 512 x 512, GX_TF_RGBA8 or GX_TF_CMPR; a null name is "CAR_PAINT".
TextureInfo* CreateCarPaintTexture(const char* name, int format);
// 256 x 256, GX_TF_IA8 or GX_TF_CMPR; a null name is "LOGO_PAINT". Lookups by
// name find it while it lives.
TextureInfo* CreateLogoPaintTexture(const char* name, int format);
// "CAR_GRADIENT_MAP", 256 x 256 RGBA8.
TextureInfo* CreateGradientTexture();
// Free the image and the record; nothing for null.
void DestroyCarPaintTexture(TextureInfo* texture);
void DestroyLogoPaintTexture(TextureInfo* texture);
void DestroyGradientTexture(TextureInfo* texture);

// Columns run black, colourB (at a third), colourA (at two thirds), white;
// alpha grows from 0 at the top row to 255 at the bottom. Colours 0xXXRRGGBB.
void UpdateGradientTexture(TextureInfo* texture, unsigned int colourA, unsigned int colourB);

// Whitens an uncompressed or DXT1 texture; other formats are refused.
void SetToWhite(TextureInfo* texture);
void SetToWhite(void* data, int size);

// Whole textures, at the compressed texture's size.
void CompressDXT(TextureInfo* pTexCmpr, TextureInfo* pTexUncmpr);
void UncompressDXT(TextureInfo* pTexUncmpr, TextureInfo* pTexCmpr);
