// The C library's random numbers as the AI draws them (the warm-up action's
// rolls), behind one call so a run can restart them from a known seed.
#pragma once

namespace AI {

// The next value of the C library's generator, 0 .. RAND_MAX.
int CRand();
// Restarts the C library's generator from seed.
void SeedCRand(unsigned int seed);

}  // namespace AI
