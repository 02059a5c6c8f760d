// Track paths: the zones of the track (neighbourhoods, dynamic zones) and
// the barrier groups.
// Interim: no track paths are loaded, so no zone is found; barrier requests
// are recorded and enter the call log.
#pragma once

struct bVector2;

enum eTrackPathZoneType {
    TRACK_PATH_ZONE_RESET = 0,
    TRACK_PATH_ZONE_RESET_TO_POINT = 1,
    TRACK_PATH_ZONE_GUIDED_RESET = 2,
    TRACK_PATH_ZONE_TUNNEL = 3,
    TRACK_PATH_ZONE_OVERPASS = 4,
    TRACK_PATH_ZONE_OVERPASS_SMALL = 5,
    TRACK_PATH_ZONE_STREAMER_PREDICTION = 6,
    TRACK_PATH_ZONE_GARAGE = 7,
    TRACK_PATH_ZONE_HIDDEN = 8,
    TRACK_PATH_ZONE_TRAFFIC_PATTERN = 9,
    TRACK_PATH_ZONE_DYNAMIC = 10,
    TRACK_PATH_ZONE_NEIGHBOURHOOD = 11,
    TRACK_PATH_ZONE_JUMP_CAM = 12,
    TRACK_PATH_ZONE_PURSUIT_START = 14,
    TRACK_PATH_ZONE_HIGHWAY = 15,
    TRACK_PATH_ZONE_CANYON_DROP = 16,
    TRACK_PATH_ZONE_VERTIGO_CAMERA = 17,
};

struct TrackPathZone {
    eTrackPathZoneType Type;
    unsigned short VisitInfo;  // enable flag of a dynamic zone
    unsigned short NumPoints;
    int Data[4];  // a neighbourhood's first word is its id
};

class TrackPathManager {
public:
    // The next zone of the type containing the point after previous (null to start), or null.
    TrackPathZone* FindZone(const bVector2* point, eTrackPathZoneType type, TrackPathZone* previous);
    void DisableAllBarriers();
    void EnableBarriers(const char* group, int arg);
    // Clears every zone's visit info. Interim: no zones; the call enters the call log.
    void ResetZoneVisitInfos();

    int mBarrierGroupsEnabled = 0;
    const char* mLastBarrierGroup = nullptr;
};

extern TrackPathManager TheTrackPathManager;

// Hook of the live track-path debug tool; does nothing.
void TrackPathInitRemoteMurvaneConnection();
