/*
 * Converts between levels, Q15 gains and pitch with small tables, and evaluates the mixing curves.
 * A level is split into halvings of 602 hundredths and a remainder, so the table covers a single
 * halving and shifts do the rest. The curve functions need inputs from 0 to 32767, which
 * GetCurveOutput enforces before a table is indexed.
 */
#include "audio/mixer/ZYLMixShape.h"

#include <cmath>

#include "core/ConsoleArith.h"

int g_dBToQ15XForm[602];
int g_Q15todBXForm[512];
int g_nArrayCosTable[513];
float g_fPitchSemitoneTable[12];
float g_fPitchCentTable[100];

namespace {

// The tables are generated from their rules once, before anything can mix.
struct MixTablesFromRules {
    // Runs during static initialisation. The tables hold zeros until then, so static initialisers
    // in other files must not rely on these conversions.
    MixTablesFromRules()
    {
        // Exactly half at -6.02 dB; the rule alone would give 16385.
        g_dBToQ15XForm[0] = 16384;
        for (int i = 1; i < 602; ++i)
            g_dBToQ15XForm[i] = static_cast<int>(32768.0 * std::pow(10.0, (i - 602) / 2000.0));
        g_Q15todBXForm[0] = 0;
        for (int m = 1; m < 512; ++m)
            g_Q15todBXForm[m] = static_cast<int>(std::floor(2000.0 * std::log10(1.0 + m / 512.0) - 0.06));
        const double pi = std::acos(-1.0);
        for (int i = 0; i < 511; ++i)
            g_nArrayCosTable[i] = static_cast<int>(std::floor(32767.0 * std::cos(i * pi / 1022.0)));
        g_nArrayCosTable[511] = 0;  // the quarter turn itself, whatever rounding says
        g_nArrayCosTable[512] = 0;
        for (int k = 0; k < 12; ++k) g_fPitchSemitoneTable[k] = static_cast<float>(std::pow(2.0, k / 12.0));
        for (int k = 0; k < 100; ++k) g_fPitchCentTable[k] = static_cast<float>(std::pow(2.0, k / 1200.0));
    }
} sMixTablesFromRules;

int ClampQ15(int x) { return x < 0 ? 0 : (x > 32767 ? 32767 : x); }

// Equal-power down: the cosine table, interpolated by the five lowest bits.
int EqualPowerDown(int x)
{
    // The largest x, 32767, gives index 511, and i + 1 then reaches the extra entry 512. Input 0
    // returns 32766, not 32767: the next entry is 1 lower, and -1023 >> 15 rounds down to -1.
    const int i = x >> 6;
    const int f = ((x & 0x1F) << 9) | 0x3FF;
    int v = g_nArrayCosTable[i];
    if (v != 0) v += (g_nArrayCosTable[i + 1] - v) * f >> 15;
    return v;
}

int OneMinusEqualPowerDown(int x)
{
    const int i = x >> 6;
    const int f = ((x & 0x1F) << 9) | 0x3FF;
    // Reads the table from its far end: x = 0 uses entries 511 and 512, both 0, and gives 32767,
    // while x = 32767 reaches entry 0 and gives 0.
    const int p = g_nArrayCosTable[511 - i];
    return 32767 - p + ((p - g_nArrayCosTable[512 - i]) * f >> 15);
}

int DownCurve(int downShape, int x)
{
    switch (downShape) {
    case SHAPE_DWN_EQPWR: return EqualPowerDown(x);
    case SHAPE_DWN_EQPWR_SQ: {
        const int v = EqualPowerDown(x);
        return v * v >> 15;
    }
    case SHAPE_DWN_ONE_MIN_EQPWR: return OneMinusEqualPowerDown(x);
    case SHAPE_DWN_ONE_MIN_EQPWR_SQ: {
        const int v = OneMinusEqualPowerDown(x);
        return v * v >> 15;
    }
    case SHAPE_DWN_LINEAR: return 32767 - x;
    default: return 0;
    }
}

}  // namespace

int ZYLMixShape::GetQ15FromHundredthsdB(int d)
{
    if (d >= 0) return 32767;
    if (d < kMixSilentdB) d = kMixSilentdB;
    // For d = -603, q and r are both -1, so entry 600 (32692) is shifted by 1 to 16346. The clamp
    // above keeps the shift at 16 or less.
    const int q = d / 602;  // truncates toward zero
    const int r = d - 602 * q;
    const int v = g_dBToQ15XForm[601 + r] >> -q;
    // Silence therefore comes well before kMixSilentdB: -6020 yields 31 and returns 0.
    return v < 50 ? 0 : v;
}

int ZYLMixShape::GetdBFromQ15(int a)
{
    if (a <= 0) return kMixSilentdB;
    if (a > 32767) a = 32767;
    // b counts the halvings and m takes the nine bits after the leading one: a = 24576 gives b =
    // 0, m = 256 and -602 + 352 = -250. Full scale, 32767, gives -1, not 0.
    int b = 0;
    while (b < 15 && (a & (0x4000 >> b)) == 0) ++b;
    const int h = 0x4000 >> b;
    const int g = a - h;
    const int m = b < 5 ? g >> (5 - b) : (g << (b - 5)) | ((1 << (b - 5)) - 1);
    const int d = -602 * (b + 1) + g_Q15todBXForm[m];
    return d < kMixSilentdB ? kMixSilentdB : d;
}

float ZYLMixShape::GetFloatFromHundredthsdB(int d) { return static_cast<float>(GetQ15FromHundredthsdB(d) / 32767.0); }

float ZYLMixShape::GetPitchMultFromCents(int cents)
{
    // The sign is the original one: -1200 cents is half, not double.
    const bool lower = cents < 0;
    float e = 1.0f;
    // Whole octaves go into e, leaving less than 1200 cents either way, so the table indices stay
    // within 0 to 11 and 0 to 99.
    while (cents >= 1200) {
        cents -= 1200;
        e *= 2.0f;
    }
    while (cents <= -1200) {
        cents += 1200;
        e *= 2.0f;
    }
    if (!lower) return e * g_fPitchSemitoneTable[cents / 100] * g_fPitchCentTable[cents % 100];
    const int c = -cents;
    return (1.0f / g_fPitchSemitoneTable[c / 100]) * (1.0f / g_fPitchCentTable[c % 100]) / e;
}

int ZYLMixShape::GetIntPitchMultFromCents(int value)
{
    return static_cast<int>(GetPitchMultFromCents(static_cast<short>(value & 0xFFFF)) * 4096.0f);
}

int ZYLMixShape::GetCentsFromPitchMult(float x)
{
    int a;
    float k;
    // GetdBFromQ15 handles gains up to 1, so a larger multiplier is inverted and k carries the
    // sign. x = 2 gives a = 16383, a level of -603 and 1201 cents; x = 1 comes out as -1.
    if (x > 1.0f) {
        a = static_cast<int>(32767.0f / x);
        k = -1.993157f;  // 1200 / 602.06
    } else {
        a = static_cast<int>(32767.0f * x);
        k = 1.993157f;
    }
    return static_cast<int>(static_cast<float>(GetdBFromQ15(a)) * k);
}

int ZYLMixShape::GetCurveOutput(eMIXTABLEID shape, int x, bool inDecibels)
{
    if (shape < 0 || shape >= MAX_SHAPE_TYPES) return 0;
    x = ClampQ15(x);
    // An up shape runs its down partner on the mirrored input: SHAPE_UP_LINEAR at 8000 evaluates
    // SHAPE_DWN_LINEAR at 24767 and gives 8000.
    const int v = (shape & 1) ? DownCurve(shape - 1, 32767 - x) : DownCurve(shape, x);
    return inDecibels ? GetdBFromQ15(v) : v;
}

float ZYLMixShape::GetFloatCurveOutput(eMIXTABLEID shape, float x)
{
    return static_cast<float>(GetCurveOutput(shape, FloatToInt32Sat(32767.0f * x), false) / 32767.0);
}

int ZYLMixShape::GetAzimShapeOutput(eMIXTABLEID first, eMIXTABLEID second, const int* inputs, int t)
{
    const int a = GetCurveOutput(first, inputs[0]);
    // On the boundary itself the first curve alone counts, unscaled.
    if (t == 0) return a;
    const int b = GetCurveOutput(second, inputs[1]);
    // The two weights add up to 32767. At t = 0x3FFF the first is down to 1 and the second is
    // 32766, so the second curve has all but taken over.
    return (a * (32767 - 2 * t) >> 15) + (b * 2 * t >> 15);
}
