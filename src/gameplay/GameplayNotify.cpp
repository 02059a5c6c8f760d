// Zone and marker change notices (interim; see GameplayNotify.h).
#include "gameplay/GameplayNotify.h"

void NotifyGameZonesChanged() {}
void NotifyTrackMarkersChanged() {}
