// The C library's random numbers as the AI draws them.
#include "ai/AIRandom.h"

#include <cstdlib>

namespace AI {

int CRand() { return std::rand(); }

void SeedCRand(unsigned int seed) { std::srand(seed); }

}  // namespace AI
