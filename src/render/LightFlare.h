// Light flares: camera-facing glows at street lamps, cat's eyes, car lights
// and the sun, loaded in packs per scenery section, sized and faded by
// distance, angle and per-type parameters; the flare pool and the sun's
// lens flare.
#pragma once

#include "core/CoreTypes.h"
#include "core/list/bChunkRecordList.h"
#include "core/math/bVector.h"

class View;
struct TextureInfo;
struct bChunk;

struct eLightFlare : public bTNode<eLightFlare> {
    u32 NameHash = 0;
    u32 ColourTint = 0;
    float PositionX = 0.0f, PositionY = 0.0f, PositionZ = 0.0f;
    float ReflectPosZ = 999.0f;
    float DirectionX = 0.0f, DirectionY = 0.0f, DirectionZ = -1.0f;
    s8 Type = 0;   // 0 to 32
    s8 Flags = 0;  // 0x1 two-sided, 0x4 directional
    s16 ScenerySectionNumber = 0;
};
static_assert(sizeof(eLightFlare) == 48);

struct eLightFlarePackHeader : public bTNode<eLightFlarePackHeader> {
    static constexpr u32 kVersion = 3;
    u32 Version;
    u32 NameHash;
    char Name[32];
    bVector4 BBoxMin;
    bVector4 BBoxMax;
    u16 NumLightFlares;
    s8 EndianSwapped;
    s8 Pad;
    u32 ScenerySectionNumber;
    bChunkRecordList<eLightFlare> LightFlareList;
};
static_assert(sizeof(eLightFlarePackHeader) == 96);

constexpr unsigned int kLightFlarePackChunk = 0x80135100;
constexpr unsigned int kLightFlarePackHeaderChunk = 0x00135101;
constexpr unsigned int kLightFlaresChunk = 0x00135102;

enum eLightFlareTextures {
    ESLF_TEX_HEADLIGHT_INNER = 0,
    ESLF_TEX_HEADLIGHT_OUTER = 1,
    ESLF_TEX_HEADLIGHT_GLOW = 2,
    ESLF_TEX_CATSEYE = 3,
    ESLF_TEX_LAMPPOSTFLARE = 4,
    ESLF_TEX_SUNCENTER = 5,
    ESLF_TEX_SUNCOMBINED = 6,
    ESLF_TEX_SUNHALO = 7,
    ESLF_TEX_SUNMINORRAYS = 8,
    ESLF_TEX_SUNMAJORRAYS = 9,
    ESLF_TEX_SUNRING = 10,
    ESLF_NUM_TEXTURES = 11,
};

struct eLightFlareParams {
    float MinSize, MaxSize;
    float MaxColour[4];  // r, g, b, a on 0 to 255
    float Power;         // angle exponent
    float ZBias;         // pull toward the camera (m)
    float MinScale, MaxScale;
    int TextureID;  // eLightFlareTextures, or -1 for none
};

constexpr int kNumFlareParameterSets = 33;
constexpr int kNumFlareTypes = 33;
enum eSingleLightFlares { ESLF_NUM = kNumFlareParameterSets };
enum eFlareType { FLARE_NORM = 0 };
enum eLightReflexionType { LIGHT_REFLEXION_NONE = 0 };

extern eLightFlareParams SingleLightFlareParameters[kNumFlareParameterSets];
// The parameter sets of each flare type (-1: none).
extern const int LightFlareParameterIndicies[kNumFlareTypes][2];
// The name hashes of the eleven flare textures.
extern const u32 eLightFlareTextureNames[ESLF_NUM_TEXTURES];
extern bChunkRecordList<eLightFlarePackHeader> LightFlarePackList;

extern bool DrawLightFlares;
extern bool flarelogic;
extern float FlareSweep;
extern float LensFlareSizeTweak;
// The lens flare's elements: size, place along the sun's line, colour.
constexpr int kLensFlareElements = 10;
extern float LensFlareSize[kLensFlareElements];
extern float LensFlareRat[kLensFlareElements];
extern unsigned long LensFlareCol[kLensFlareElements];
extern bool LightFlareParametersNeedUpdating;
extern bool gApplyVisualLook;

// The flare pool: flares placed for one frame with the views they show in.
constexpr int kLightFlarePoolSize = 300;
extern eLightFlare* PoolLightFlareList;
extern u64 PoolLightFlareViewMask[kLightFlarePoolSize];
extern int ActivePoolIndex;
extern int PoolOverflow;
extern bool poolOFF;
extern bool blink[4];

int LoaderLightFlares(bChunk* chunk);
int UnloaderLightFlares(bChunk* chunk);
void UpdateLightFlareParameters();
const eLightFlareParams& QueryLightFlareParams(eSingleLightFlares i);
// The flare texture of that number, or null when it is not loaded.
TextureInfo* eLightFlareTexture(int i);

void eInitLightFlarePool();
void eResetLightFlarePool();
// The blinking lamps start again as at power-on (the game's shutdown).
void eForgetLightFlareBlinks();
void eRenderLightFlarePool(View* view);
void eRenderWorldLightFlares(View* view, int flareType);
void eRenderLensFlare(View* view);
bool eRenderLightFlare(View* view, eLightFlare* flare, const bMatrix4* world, float intensity,
                       eLightReflexionType reflexion, eFlareType type, float unused1, float unused2, u32 colour,
                       float sizeScale);
