// The track streamer singleton.
// Interim: the zone-switching switch only.
#include "world/TrackStreamer.h"

#include "core/Korb.hpp"
#include "core/math/bVector.h"

TrackStreamer TheTrackStreamer;
int bStreamingPositionFromKIV = 0;

void TrackStreamer::SetStreamingPosition(int index, const bVector3* position)
{
    CallLog::Record("TrackStreamer::SetStreamingPosition(%d)", index);
    bAssert(index >= 0 && index < kNumStreamingPositions);
    if (index < 0 || index >= kNumStreamingPositions) return;
    mStreamingPositionSet[index] = position != nullptr;
    if (position != nullptr) {
        mStreamingPositions[index][0] = position->x;
        mStreamingPositions[index][1] = position->y;
        mStreamingPositions[index][2] = position->z;
    }
}

void TrackStreamer::ClearStreamingPositions()
{
    for (bool& set : mStreamingPositionSet) set = false;
}
void TrackStreamer::PredictStreamingPosition(int index, const bVector3* position, const bVector3*, const bVector3*,
                                             bool)
{
    CallLog::Record("TrackStreamer::PredictStreamingPosition(%d)", index);
    if (index < 0 || index >= kNumStreamingPositions || position == nullptr) return;
    mStreamingPositionSet[index] = true;
    mStreamingPositions[index][0] = position->x;
    mStreamingPositions[index][1] = position->y;
    mStreamingPositions[index][2] = position->z;
}

void RefreshTrackStreamer() { CallLog::Record("RefreshTrackStreamer"); }
