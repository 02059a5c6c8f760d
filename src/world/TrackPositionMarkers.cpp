// Track position markers (interim; see TrackPositionMarkers.h).
#include "world/TrackPositionMarkers.h"

TrackPositionMarker* GetTrackPositionMarker(const char*, int) { return nullptr; }
