// The world connection (interim; see WorldConn.h).
#include "world/WorldConn.h"

#include "core/CallLog.h"

namespace WorldConn {
int gNumServiceUpdates = 0;
void InitServices() { CallLog::Record("WorldConn::InitServices"); }
void RestoreServices() { CallLog::Record("WorldConn::RestoreServices"); }
void UpdateServices(float) { ++gNumServiceUpdates; }
}  // namespace WorldConn
