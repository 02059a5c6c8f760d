#include "fyt/scene/FytSceneInterim.h"

// Interim: the zombie vector is not built; a movie whose functions live is cleared at once.
void FytUpdateZombieVector(bool) {}
