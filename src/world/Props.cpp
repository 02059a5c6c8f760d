// The world's props (interim; see Props.h).
#include "world/Props.h"

namespace Props {
unsigned int gExclusions = 0;
void Init() {}
void AddExclusions(unsigned int bits) { gExclusions |= bits; }
void RemoveExclusions(unsigned int bits) { gExclusions &= ~bits; }
void Pose() {}
}  // namespace Props

void World_RestoreProps() {}
