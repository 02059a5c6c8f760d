// The console's shading constants of a light material: colour ranges scaled
// for the combiner, bias constants of a fast power approximation, colour
// words packed for constant registers, and corrections of a few materials.
#pragma once

#include "core/CoreTypes.h"

struct TextureInfo;

struct eLightMaterialPlatInfo {
    float DiffuseMinR, DiffuseMinG, DiffuseMinB, DiffuseMinA;
    float DiffuseRngR, DiffuseRngG, DiffuseRngB, DiffuseRngA;
    float SpecularMinR, SpecularMinG, SpecularMinB;
    float SpecularRngR, SpecularRngG, SpecularRngB;
    float DiffusePower, DiffusePowerBias, DiffuseClamp, DiffuseClampRes;
    float SpecularPower, SpecularPowerBias;
    float EnvmapPower, EnvmapPowerBias, EnvmapClamp, EnvmapClampRes;
    // 0xRRGGBBxx: each channel the colour x 255 truncated and clamped,
    // the low byte an extra value.
    u32 DiffuseMinRGB, DiffuseMaxRGB, EnvmapMinRGB, EnvmapMaxRGB, SpecularMinRGB, SpecularMaxRGB;
    TextureInfo* pLightMaterialScaleTextureInfo;
    u32* pLightMaterialScalePixels;
    float EnvmapMinR, EnvmapMinG, EnvmapMinB;
    float EnvmapRngR, EnvmapRngG, EnvmapRngB;
};

extern float vorlPowerScale;
extern float vorlSpecMinScale;
extern float vorlSpecMaxScale;
extern float vorlEnvmapScale;
extern float evkMinA;
extern float evkMaxA;
extern float evkEnvMax;

// A packed colour word: r, g, b and the extra value, each x 255.
u32 ePackLightColour(float r, float g, float b, float extra);
