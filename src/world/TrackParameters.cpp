// Track parameters (interim; see TrackParameters.h).
#include "world/TrackParameters.h"

#include "core/CallLog.h"

void TrackParameters::update() { CallLog::Record("TrackParameters::update"); }
