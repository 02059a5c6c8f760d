// The vehicle behaviours' factory registrations that must come before the
// engines': the catalogue registers the suspensions first, and this unit
// links ahead of the engine units.
#include "vehicle/SuspensionRacer.h"

Behavior::Prototype gSuspensionRacerPrototype(UCrc32("SuspensionRacer"), SuspensionRacer::Construct);
