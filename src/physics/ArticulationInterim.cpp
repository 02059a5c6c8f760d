// Interim: joints come with the articulated bodies.
#include "physics/ArticulationInterim.h"

namespace Dynamics { namespace Articulation {
void Resolve() {}
void Release(const IEntity*) {}
}}  // namespace Dynamics::Articulation
