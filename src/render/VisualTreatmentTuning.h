// The renderer's look values the visual treatment publishes from the track's
// looks, for the layers that draw with them.
#pragma once

#include "core/CoreTypes.h"

extern float FogStart, FogEnd, FogIntensityScale, FogBrightnessScale;
extern float BloomIntensity;
extern u8 gWhiteBloomThreshold, gWhiteBloomThresholdFE;
extern float PhotoFinishFlashTime, PhotoFinishFlashMax, PhotoFinishBarHeight;
extern u8 ReflectionsAdditive;
// Each channel 0..255.
struct LookColour {
    u8 r, g, b, a;
};
extern LookColour KColorWorldSpecular, KColorWorldReflection;
