// One seed for every random source the AI and race gameplay draw from: the
// simulation's generator, the base library's shared seed and the C library's
// generator behind the AI's wrapper.
#pragma once

#include "ai/AIRandom.h"
#include "core/random/SimRandom.h"
#include "core/random/bRandom.h"
#include "sim/Sim.h"

namespace TestSeed {

constexpr unsigned int kSeed = 0x2F6B9A41u;

// The simulation's multiplier is kept odd, so its state never collapses to 0.
inline void SeedAll(unsigned int seed = kSeed)
{
    SimRandom& sim = Sim::GetRandom();
    sim.randSeed = seed | 1u;
    sim.Reset();
    bSetRandomSeed(seed, &bDefaultSeed);
    AI::SeedCRand(seed);
}

}  // namespace TestSeed
