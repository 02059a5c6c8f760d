// The rendering module's frame: its start-up, the fan-out of texture arrival
// and departure, the dirty flags fixed up after loading, and the small table
// of textures that other modules own and lend to the texture look-up.
#pragma once

#include "core/CoreTypes.h"

struct TextureInfo;
class TexturePack;

// Set when solids or textures come or go; cleared by eFixUpTables.
extern int eDirtySolids;
extern int eDirtyTextures;
extern int eDirtyAnimations;
extern int eDisableFixUpTables;

// The module start-up, once, before any content loads; the result of the
// console back end's start-up.
int eInitEngine();
// Tells texture handles, then solids, that a pack's data arrived or left
// (texture: the one texture concerned, or null for several).
void eNotifyTextureLoading(TexturePack* pack, TextureInfo* texture, bool loading);
// Clears the dirty flags once solids or textures changed.
void eFixUpTables();

enum { MAX_OTHER_VANTOR_TEXTURES = 30 };
extern TextureInfo* OtherVantorTextures[MAX_OTHER_VANTOR_TEXTURES];
extern unsigned int OtherVantorTextures_name_hash[MAX_OTHER_VANTOR_TEXTURES];
extern int numOtherTex;
// Lends a texture to the look-up by name; a name already lent keeps its
// first texture, and a full table refuses the texture with a report.
void eAddOtherVantorTexture(unsigned int name_hash, TextureInfo* texture);
TextureInfo* eGetOtherVantorTexture(unsigned int name_hash);
void eRemoveOtherVantorTexture(unsigned int name_hash);

// A camera-facing sprite.
struct ePointSprite3D {
    float X, Y, Z;
    float Radius;
    float S1, T1, S0, T0;  // texture coordinates of two corners
    u32 Colour;
    u32 pad0;
    float Cos, Sin;
};

// A row of a solid's texture table: the name it asks for and the texture
// that name found.
struct eTextureEntry {
    unsigned int NameHash;
    TextureInfo* pTextureInfo;
};
static_assert(sizeof(eTextureEntry) == 8);
