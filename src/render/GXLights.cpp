// Console light helpers.
#include "render/GXLights.h"

#include "host/gx/GX.h"
#include "render/BackEndGlobals.h"

// Turns light numbers and float colours into the values GX takes. Light and ambient colours share
// this clamp, which settles NaN and out-of-range input before the integer cast.
u8 eClampColourByte(float v)
{
    if (!(v > 0.0f)) return 0;  // negatives and NaN
    if (v >= 255.0f) return 255;
    return static_cast<u8>(static_cast<int>(v));  // towards zero
}

u32 GetLightID(int i) { return i >= 0 && i <= 7 ? 1u << i : 0u; }

// For n = 2 this is (1 << 3) - 1 = 7, lights 0 to 2.
u32 GetLightMask(int n) { return n >= 0 && n <= 7 ? (1u << (n + 1)) - 1u : 0u; }

GXColor gx_LightColour(const bVector4& v) { return {eClampColourByte(v.x), eClampColourByte(v.y), eClampColourByte(v.z), 255}; }

void gx_LightAmbient(int on)
{
    const GXColor colour = on == 0 ? GXColor{0, 0, 0, 255} : gx_LightColour(eLamb);
    GXSetChanAmbColor(GX_COLOR0A0, colour);
}

u32 PlatConvertColor(u32 colour)
{
    return (colour >> 24) | ((colour >> 8) & 0xFF00u) | ((colour << 8) & 0xFF0000u) | (colour << 24);
}
