// Visible zones (interim; see VisibleZones.h).
#include "world/VisibleZones.h"

#include "core/CallLog.h"

void InitVisibleZones() { CallLog::Record("InitVisibleZones"); }
void CloseVisibleZones() { CallLog::Record("CloseVisibleZones"); }
