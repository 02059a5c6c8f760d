// The base library's shift-and-XOR random numbers over a caller-held 32-bit seed.
#pragma once

// The shared seed of gameplay, effects, AI and front-end draws.
extern unsigned int bDefaultSeed;

// The old seed modulo n (0 and no step for n = 0); advances the seed.
int bRandom(int n, unsigned int* seed);
// A float in [0, range).
float bRandom(float range, unsigned int* seed);
int bRandom(int n);
float bRandom(float range);
// Stores value in the seed, then advances it once.
void bSetRandomSeed(unsigned int value, unsigned int* seed);
