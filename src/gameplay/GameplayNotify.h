// Tells the gameplay manager that the track's zones or position markers
// changed, so that it refreshes the icons it placed on them.
// Interim: the gameplay manager places no icons yet; both do nothing.
#pragma once

void NotifyGameZonesChanged();
void NotifyTrackMarkersChanged();
