// A colour as four floats in [0, 1]; a default colour is opaque white.
#pragma once

#include "host/gx/GXEnum.h"

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    Color() = default;
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    static Color white() { return Color(); }

    Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
    Color operator-(const Color& o) const { return Color(r - o.r, g - o.g, b - o.b, a - o.a); }
    Color operator*(float s) const { return Color(r * s, g * s, b * s, a * s); }

    // Each channel clamped to [0, 1], times 255, truncated.
    _GXColor convertToGX() const
    {
        return _GXColor{ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
    }

private:
    static u8 ToByte(float c)
    {
        if (!(c > 0.0f)) return 0;  // also NaN
        if (c > 1.0f) return 255;
        return static_cast<u8>(c * 255.0f);
    }
};
