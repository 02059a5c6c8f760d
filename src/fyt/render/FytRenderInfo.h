// What every render element carries and the host receives when it is played:
// the accumulated transform, the level, the mask depth and operation, and an
// effect handle for effect elements.
#pragma once

#include <cstdint>

#include "fyt/render/FytMath.h"

class FytValue;

enum FytMaskRenderOperation : int32_t {
    FytMaskRenderOperation_Subtract = -1,
    FytMaskRenderOperation_None = 0,
    FytMaskRenderOperation_Add = 1,
};

struct FytRenderInfo {
    FytMath::ClipTransform_t mTransform{};
    uint32_t mnLevel = 0;
    uint32_t mnMaskDepth = 0;
    FytMaskRenderOperation meMaskOper = FytMaskRenderOperation_None;
    void* mpEffect = nullptr;
};

enum FytEffectBlendMode {
    FytEffectBlendMode_Normal = 0,
    FytEffectBlendMode_Layer,
    FytEffectBlendMode_Darken,
    FytEffectBlendMode_Multiply,
    FytEffectBlendMode_Lighten,
    FytEffectBlendMode_Screen,
    FytEffectBlendMode_Overlay,
    FytEffectBlendMode_HardLight,
    FytEffectBlendMode_Add,
    FytEffectBlendMode_Substract,
    FytEffectBlendMode_Difference,
    FytEffectBlendMode_Invert,
    FytEffectBlendMode_Alpha,
    FytEffectBlendMode_Erase,
    FytEffectBlendMode_Max,
};

struct FytEffectData {
    uint32_t mnBlendMode;
    FytValue* pFiltersArray;
};
