// Tells the gameplay manager that the track's zones or position markers
// changed, so that it refreshes the icons it placed on them.
#pragma once

// Both do nothing while there is no gameplay manager.
void NotifyGameZonesChanged();
void NotifyTrackMarkersChanged();
