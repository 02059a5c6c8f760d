// The base library's scalar helpers: fast square root, floor and modulo, 16.16 division, min and max.
#pragma once

float bSqrt(float x);
float bFloor(float x);
float bCeil(float x);
float bFMod(float a, float b);      // in [0, |b|) whatever the signs
int bSignedMod(int a, int b);       // in [0, |b|)
int bDiv(int a, int b);             // 16.16 division, saturating on b = 0
int bAbs(int n);

int bMin(int a, int b);
int bMax(int a, int b);
unsigned int bMin(unsigned int a, int b);
unsigned int bMin(int a, unsigned int b);
unsigned int bMax(unsigned int a, unsigned int b);
float bMin(float a, float b);
float bMax(float a, float b);
float bClamp(float x, float lo, float hi);
int bClamp(int x, int lo, int hi);

// Index of the first of n entries equal to key, or -1.
int bGetTablePos(const short* table, int n, short key);

void bMathTimingTest();
