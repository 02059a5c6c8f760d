// The world connection (interim; see WorldConn.h).
#include "world/WorldConn.h"

namespace WorldConn {
int gNumServiceUpdates = 0;
void InitServices() {}
void RestoreServices() {}
void UpdateServices(float) { ++gNumServiceUpdates; }
}  // namespace WorldConn
