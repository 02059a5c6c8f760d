// The base library's 16-bit angles (65536 to a turn): sine and cosine polynomials and table-driven arc functions.
#pragma once

float bSin(unsigned short angle);
float bSin(float radians);
float bCos(unsigned short angle);
// Integer angles (sums such as a + 0x4000) keep their low 16 bits.
inline float bSin(int angle) { return bSin(static_cast<unsigned short>(angle)); }
inline float bCos(int angle) { return bCos(static_cast<unsigned short>(angle)); }
void bSinCos(float* sine, float* cosine, unsigned short angle);

unsigned short bDegToAng(float degrees);
unsigned short bATan(float x, float y);   // angle of the point (x, y)
unsigned short bASin(float x);
unsigned short bFixATan(int tangent);     // 16.16 tangent
unsigned short bFixATan(int x, int y);    // angle of the integer point (x, y)

struct bASinTableEntry {
    unsigned short angle;
    float slope;
};

extern const unsigned short bFastATanTable[257];
extern const bASinTableEntry bASinTable[209];
extern const unsigned short bFixATanTableLow[130];
extern const unsigned short bFixATanTableHigh[130];
