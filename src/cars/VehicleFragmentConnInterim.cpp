// Fragment connections (interim; see VehicleFragmentConnInterim.h).
#include "cars/VehicleFragmentConnInterim.h"

#include "core/CallLog.h"

void VehicleFragmentConn::FetchData(float) { CallLog::Record("VehicleFragmentConn::FetchData"); }
