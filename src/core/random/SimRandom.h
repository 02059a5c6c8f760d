// SimRandom: the simulation's deterministic multiplicative random numbers.
#pragma once

class SimRandom {
public:
    SimRandom() : fastRandom(0), randtemp(0), randSeed(123456789u), numRandCalls(0) {}
    ~SimRandom() {}

    // Restarts the sequence: fixed state, then randSeed % 50 draws thrown away.
    void Reset();
    // The next number in [0, 65535].
    unsigned int SimRandom_Generate();
    // A float in [0, range).
    float _SimRandom_FloatRange(float range);

    unsigned int fastRandom;    // the running state
    unsigned int randtemp;      // the last full product
    unsigned int randSeed;      // the multiplier
    unsigned int numRandCalls;  // numbers drawn since the last reset
};

static_assert(sizeof(SimRandom) == 16);
