// The collision dispatcher's life, as the kernel starts and ends it.
// Interim: the dispatcher is built with the collision dispatch; until then
// making and destroying it does nothing.
#pragma once

namespace Sim {
namespace Internal {
void CreateCollisionDispatcher();
void DestroyCollisionDispatcher();
}  // namespace Internal
}  // namespace Sim
