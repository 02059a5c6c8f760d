// SimRandom: the simulation's deterministic multiplicative random numbers.
#include "core/random/SimRandom.h"

// Each draw multiplies the running state by randSeed, returns bits 8 to 23 of the product and
// keeps its low 16 bits as the next state, so equal seeds replay equal sequences after Reset.
void SimRandom::Reset()
{
    randtemp = 0;
    fastRandom = 0xF874AF01u;
    numRandCalls = 0;
    // The default seed 123456789 discards 39 draws, which numRandCalls includes.
    unsigned int discard = randSeed % 50u;
    for (unsigned int i = 0; i < discard; ++i) SimRandom_Generate();
}

unsigned int SimRandom::SimRandom_Generate()
{
    unsigned int p = fastRandom * randSeed;
    ++numRandCalls;
    randtemp = p;
    fastRandom = p & 0xFFFFu;
    return (p >> 8) & 0xFFFFu;
}

float SimRandom::_SimRandom_FloatRange(float range)
{
    return static_cast<float>(SimRandom_Generate()) * range * (1.0f / 65536.0f);
}
