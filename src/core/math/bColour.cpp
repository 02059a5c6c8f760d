// Conversions between RGB and the HSV and HSL colour spaces.
#include "core/math/bColour.h"

#include "core/ConsoleArith.h"
#include "core/math/bScalar.h"

// Hue in turns from the components and their extremes.
static float bHue(float r, float g, float b, float max, float delta)
{
    if (delta <= 0.0f) return 0.0f;
    if (max == r) {
        float h = ((g - b) / delta) / 6.0f;
        if (h < 0.0f) h += 1.0f;
        return h;
    }
    if (max == g) return (2.0f + (b - r) / delta) / 6.0f;
    return (4.0f + (r - g) / delta) / 6.0f;
}

static float bMax3(float r, float g, float b) { return bMax(bMax(r, g), b); }
static float bMin3(float r, float g, float b) { return bMin(bMin(r, g), b); }

void RGB2HSV(float r, float g, float b, float* h, float* s, float* v)
{
    const float max = bMax3(r, g, b), min = bMin3(r, g, b);
    const float delta = max - min;
    *v = max;
    *s = max <= 0.0f ? 0.0f : delta / max;
    *h = bHue(r, g, b, max, delta);
}

void HSV2RGB(float h, float s, float v, float* r, float* g, float* b)
{
    // The hue is taken modulo one turn, so every hue gives a colour: a hue of
    // exactly 1 (which RGB2HSV can return for a red with a tiny negative hue)
    // is red again, as is any sector index that rounds up to 6.
    const float hue = bFMod(h, 1.0f);
    const float h6 = hue * 6.0f;
    int i = FloatToInt32Sat(h6);
    float f = h6 - static_cast<float>(i);
    if (i >= 6 || i < 0) {
        i = 0;
        f = 0.0f;
    }
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
    case 0: *r = v; *g = t; *b = p; break;
    case 1: *r = q; *g = v; *b = p; break;
    case 2: *r = p; *g = v; *b = t; break;
    case 3: *r = p; *g = q; *b = v; break;
    case 4: *r = t; *g = p; *b = v; break;
    default: *r = v; *g = p; *b = q; break;
    }
}

void RGB2HSL(float r, float g, float b, float* h, float* s, float* l)
{
    const float max = bMax3(r, g, b), min = bMin3(r, g, b);
    const float sum = max + min, delta = max - min;
    if (max == min) {
        *s = 0.0f;
    } else if (sum <= 1.0f) {
        *s = delta / sum;
    } else {
        *s = delta / (2.0f - sum);
    }
    *l = sum / 2.0f;
    *h = bHue(r, g, b, max, delta);
}

float HSL2RGB_COMPONENT(float p, float q, float t)
{
    if (t < 1.0f / 6.0f) return p + 6.0f * t * (q - p);
    if (t < 0.5f) return q;
    if (t < 2.0f / 3.0f) return p + 6.0f * (2.0f / 3.0f - t) * (q - p);
    return p;
}

void HSL2RGB(float h, float s, float l, float* r, float* g, float* b)
{
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    float tr = h + 1.0f / 3.0f;
    if (tr >= 1.0f) tr -= 1.0f;
    float tb = h - 1.0f / 3.0f;
    if (tb < 0.0f) tb += 1.0f;
    *r = HSL2RGB_COMPONENT(p, q, tr);
    *g = HSL2RGB_COMPONENT(p, q, h);
    *b = HSL2RGB_COMPONENT(p, q, tb);
}
