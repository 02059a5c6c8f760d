// The dynamic mixer's arithmetic kit: levels in hundredths of a decibel,
// Q15 gains (0 to 32767 for 0 to 1), pitch multipliers and cents, and the
// ten mixing curves on Q15 inputs. Integer table arithmetic throughout, so
// the mix map can convert every element every frame without logarithms.
#pragma once

// Curve shapes; every odd (up) shape is its down partner read backwards.
enum eMIXTABLEID {
    SHAPE_DWN_EQPWR = 0,
    SHAPE_UP_EQPWR = 1,
    SHAPE_DWN_EQPWR_SQ = 2,
    SHAPE_UP_EQPWR_SQ = 3,
    SHAPE_DWN_ONE_MIN_EQPWR = 4,
    SHAPE_UP_ONE_MIN_EQPWR = 5,
    SHAPE_DWN_ONE_MIN_EQPWR_SQ = 6,
    SHAPE_UP_ONE_MIN_EQPWR_SQ = 7,
    SHAPE_DWN_LINEAR = 8,
    SHAPE_UP_LINEAR = 9,
    MAX_SHAPE_TYPES = 10,
};

// The silent level: nothing in the mixer is quieter.
constexpr int kMixSilentdB = -10000;

// The conversion tables, filled from their rules before main runs.
extern int g_dBToQ15XForm[602];    // Q15 gain of (i - 602) hundredths of a decibel
extern int g_Q15todBXForm[512];    // hundredths of a decibel of the mantissa 1 + m / 512
extern int g_nArrayCosTable[513];  // a quarter cosine in Q15
extern float g_fPitchSemitoneTable[12];
extern float g_fPitchCentTable[100];

class ZYLMixShape {
public:
    // d from -10000 to 0; values outside are clamped to that range.
    static int GetQ15FromHundredthsdB(int d);
    // a from 0 to 32767; values outside are clamped to that range.
    static int GetdBFromQ15(int a);
    static float GetFloatFromHundredthsdB(int d);
    static float GetPitchMultFromCents(int cents);
    // Q12 (4096 is unity) from the low 16 bits taken as signed cents.
    static int GetIntPitchMultFromCents(int value);
    static int GetCentsFromPitchMult(float x);
    // x from 0 to 32767 (clamped); unknown shapes give 0. inDecibels asks
    // for the curve's value as a level instead of a gain.
    static int GetCurveOutput(eMIXTABLEID shape, int x, bool inDecibels = false);
    static float GetFloatCurveOutput(eMIXTABLEID shape, float x);
    // Blends the curves of two azimuth boundaries; t runs from 0 to 0x3FFF
    // across the quarter turn between them.
    static int GetAzimShapeOutput(eMIXTABLEID first, eMIXTABLEID second, const int* inputs, int t);
};
