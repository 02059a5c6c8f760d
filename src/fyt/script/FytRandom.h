// The scripts' pseudo-random generator: a 624-word twister seeded by
// repeated multiplication by 69069. Nothing seeds it, so every run of the
// game draws the same sequence.
#pragma once

void FytSeedRand(unsigned int seed);
unsigned int FytRand();
unsigned int _randReloadMersenneTwister();
// A draw as a float from 0 up to, but never reaching, 1.0: a draw near the
// top that rounds up to 1.0 becomes the float just below it, so that
// floor(r * n) never reaches n.
float FytRandUnit(unsigned int draw);
