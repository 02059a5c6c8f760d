// The sun of each time of day: its position, the car-shadow position and six
// flare layers, loaded from the track and selected at every world load. The
// selected sun sets the direction of the world's light.
#pragma once

#include "core/math/bVector.h"

enum SUN_TEXTURE {
    SUNTEX_CENTER = 0,
    SUNTEX_HALO = 1,
    SUNTEX_MAJORRAYS = 2,
    SUNTEX_MINORRAYS = 3,
    SUNTEX_RING = 4,
    SUNTEX_NUM = 5,
};

enum SUN_ALPHA {
    SUNALPHA_BLEND = 0,
    SUNALPHA_ADD = 1,
};

struct SunLayer {
    int Texture;    // a SUN_TEXTURE
    int AlphaType;  // a SUN_ALPHA
    float IntensityScale;
    float Size;
    float OffsetX;
    float OffsetY;
    unsigned char Colour[4];
    int Angle;
    float SweepAngleAmount;
};
static_assert(sizeof(SunLayer) == 36);

// One sun, as stored (272 bytes).
struct SunChunkInfo {
    enum { kVersion = 2, kNumLayers = 6 };
    int Version;  // only version 2 is used
    unsigned int NameHash;  // of "MIDDAY" or "SUNSET"
    char Name[24];
    float PositionX;
    float PositionY;
    float PositionZ;
    float CarShadowPositionX;
    float CarShadowPositionY;
    float CarShadowPositionZ;
    SunLayer SunLayers[kNumLayers];
};
static_assert(sizeof(SunChunkInfo) == 272);

constexpr unsigned int kSunChunk = 0x00034202u;

extern SunChunkInfo* SunInfoTable;
extern int NumSunInfo;
extern SunChunkInfo* SunInfo;  // the selected sun, or null
extern bVector3 SunPosition;
extern bVector4 WorldLightDirectionVector;  // read by the renderer's lighting
extern void* SunTextures[SUNTEX_NUM];       // filled by the renderer

// Selects the last sun of that name hash.
void SetCurrentSunInfo(unsigned int name_hash);
// Selects the sun of the current time of day.
void SetCurrentSunInfo();
