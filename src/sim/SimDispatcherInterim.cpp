// Interim: no collision dispatcher to make or destroy yet.
#include "sim/SimDispatcherInterim.h"

namespace Sim {
namespace Internal {
void CreateCollisionDispatcher() {}
void DestroyCollisionDispatcher() {}
}  // namespace Internal
}  // namespace Sim
