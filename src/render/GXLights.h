// Small helpers of the console's lights: ids and masks, light colours from
// 0..255 vectors, the ambient colour and byte-reversed colours.
#pragma once

#include "core/CoreTypes.h"
#include "core/math/bVector.h"
#include "host/gx/GXEnum.h"

// A colour channel from 0..255: truncated towards zero, clamped (NaN gives 0).
u8 eClampColourByte(float v);
// The light id bit of light i (0..7); 0, no light, otherwise.
u32 GetLightID(int i);
// The mask of lights 0..n (n 0..7); 0 otherwise.
u32 GetLightMask(int n);
// Red, green and blue truncated and clamped to 0..255; alpha 255.
GXColor gx_LightColour(const bVector4& v);
// Ambient colour of channel set 0: black when off, else the ambient light eLamb.
void gx_LightAmbient(int on);
// 0xAABBCCDD becomes 0xDDCCBBAA.
u32 PlatConvertColor(u32 colour);
