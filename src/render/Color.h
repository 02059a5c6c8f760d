// A colour as four floats in [0, 1]; a default colour is opaque white.
#pragma once

#include "core/CoreTypes.h"

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    Color() = default;
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // 0xAARRGGBB.
    explicit Color(u32 argb)
        : r(float((argb >> 16) & 0xFF) / 255.0f), g(float((argb >> 8) & 0xFF) / 255.0f),
          b(float(argb & 0xFF) / 255.0f), a(float(argb >> 24) / 255.0f)
    {
    }

    static const Color white;  // (1, 1, 1, 1)
    static const Color black;  // (0, 0, 0, 0)

    Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
    Color operator-(const Color& o) const { return Color(r - o.r, g - o.g, b - o.b, a - o.a); }
    Color operator*(float s) const { return Color(r * s, g * s, b * s, a * s); }

    // This becomes c1 + (c2 - c1) x t.
    void blend(const Color& c1, const Color& c2, float t) { *this = c1 + (c2 - c1) * t; }

    // Each channel clamped to [0, 1], times 255, truncated: 0xRRGGBBAA.
    static u32 convertToGX(const Color& c)
    {
        return u32(ToByte(c.r)) << 24 | u32(ToByte(c.g)) << 16 | u32(ToByte(c.b)) << 8 | u32(ToByte(c.a));
    }

private:
    static u8 ToByte(float c)
    {
        if (!(c > 0.0f)) return 0;  // also NaN
        if (c > 1.0f) return 255;
        return static_cast<u8>(c * 255.0f);
    }
};

inline const Color Color::white = Color(1.0f, 1.0f, 1.0f, 1.0f);
inline const Color Color::black = Color(0.0f, 0.0f, 0.0f, 0.0f);
