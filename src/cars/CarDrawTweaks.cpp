// Car drawing's tuning and its pure helpers.
#include "cars/CarDrawTweaks.h"

#include <cmath>
#include <numbers>

// Holds the adjustable values of car drawing and turns plain numbers into a level of detail, a
// shadow strength and cop light flicker. CarShadowAlpha takes the fade that CarShadowHeightFade
// gives, and coplightflicker2 uses coplightflicker for colour 2. The flicker follows the tuning
// values at the time of the call.
int DrawCars = 1;
int DrawCarShadow = 1;
int AlphaWritesEnabled = 1;
int NISRaceDriverVisible = 1;
float WheelPivotTranslationAmount = 0.5f;
float FaceCos = 0.0f;
int TireFaceIt = 1;
float CarShadowElevationFE = 0.05f;
int CarBodyLodSwapSize[6] = {120, 25, 20, 10, 0, 0};
int TrafficCarBodyLodSwapSize[6] = {50, 25, 0, 0, 0, 0};
float copt = 1.5f, copm = 12.0f, copoffsetr = 0.0f, copoffsetb = std::numbers::pi_v<float>, copoffsetw = 4.0f;
float cpr = 1.0f, cpb = 1.0f, cpw = 1.0f, copWhitemul = 3.0f;
int copModulo = 19;
float hOffX = 13.0f, hOffY = 0.0f;
float hRad0x = 10.0f, hRad1x = 10.0f, hRad2x = 10.0f, hRad3x = 10.0f;
float hRad0y = 4.9f, hRad1y = 4.9f, hRad2y = 4.9f, hRad3y = 4.9f;

namespace {
constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;
constexpr float kShadowFadeHeight = 1.5f;
int sFlickerCalls = 0;  // kept as the lights have always counted; nothing reads it
}  // namespace

CarLodStep CarLodFromPixels(const int table[6], int pixels)
{
    // 22 pixels against 120, 25, 20 stops at i = 2, and the blend is 2 + 1 - 2 / 5 = 2.6.
    int i = 0;
    while (i < 6 && pixels < table[i]) ++i;
    float blend = static_cast<float>(i);
    // A table step of zero width (the end of the table) gives no fraction.
    if (i > 0 && i < 6 && table[i - 1] != table[i])
        blend += 1.0f - static_cast<float>(pixels - table[i]) / static_cast<float>(table[i - 1] - table[i]);
    return {i, blend};
}

float CarShadowHeightFade(float height)
{
    // The negated test also sends NaN to 0.
    if (!(height > 0.0f)) return 0.0f;
    return height < kShadowFadeHeight ? height / kShadowFadeHeight : 1.0f;
}

int CarShadowAlpha(float upComponent, float heightFade, float alphaFade)
{
    // The absolute value treats a car on its roof like an upright one. An up component of 0.8 at
    // half height fade and full alphaFade gives 255 * 0.8 * 0.5 = 102.
    const float alpha = 255.0f * std::fabs(upComponent) * (1.0f - heightFade) * alphaFade;
    if (!(alpha > 0.0f)) return 0;
    return alpha >= 255.0f ? 255 : static_cast<int>(alpha);
}

bool DotPassesTest(const bVector3* p, const bVector3* q, const bVector3* n)
{
    const float d = (p->x - q->x) * n->x + (p->y - q->y) * n->y + (p->z - q->z) * n->z;
    return std::fabs(d) < 20.0f;
}

float coplightflicker(float t, int i)
{
    sFlickerCalls = (sFlickerCalls + 1) % copModulo;
    return std::sin((t + copt * static_cast<float>(i)) * copm + kHalfPi);
}

float coplightflicker2(float time, int whichColor, int flarecount)
{
    const float root = std::sin(24.0f * time + kHalfPi);
    const float s = root * root;
    if (whichColor == 2) return s * coplightflicker(time, flarecount);
    const float offset = whichColor == 0 ? copoffsetr : copoffsetb;
    // The default offsets put red and blue half a turn apart: at time 0 red gives 1 and blue 0.
    const float g = std::sin(8.0f * time + offset + kHalfPi);
    return g > 0.2f ? s : 0.0f;
}
