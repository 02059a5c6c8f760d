// The track streamer singleton.
// Interim: the zone-switching switch only.
#include "world/TrackStreamer.h"

TrackStreamer TheTrackStreamer;
