// The paint textures the front end's render-texture set-up makes: the
// gradient map, the car body paint and the two logo paints.
// Interim: until the car paint textures are built, each creator makes a
// plain, cleared texture of that paint texture's size and format.
#pragma once

struct TextureInfo;

extern TextureInfo* PaintGradientMap;
extern TextureInfo* CarPaintBG;
extern TextureInfo* LogoPaintBG;
extern TextureInfo* LogoPaintMemcard;

// 256 x 256 RGBA8.
TextureInfo* CreateGradientTexture();
// 512 x 512 in the given graphics format.
TextureInfo* CreateCarPaintTexture(const char* name, int format);
// 256 x 256 in the given graphics format.
TextureInfo* CreateLogoPaintTexture(const char* name, int format);
// Free the image and the record; nothing for null.
void DestroyGradientTexture(TextureInfo* texture);
void DestroyCarPaintTexture(TextureInfo* texture);
void DestroyLogoPaintTexture(TextureInfo* texture);
