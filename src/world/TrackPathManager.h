// Track paths: the typed zones of the map (reset zones, tunnels, streamer
// prediction areas, neighbourhoods...) with a per-type cache of the zones
// around the last query, and the barrier segments roads and resets must not
// cross. Records stay in the chunks they came in.
#pragma once

#include <cstddef>

#include "core/math/bVector.h"

struct bChunk;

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
    TRACK_PACH_ZONE_NO_COP_SPAWN = 13,
    TRACK_PATH_ZONE_PURSUIT_START = 14,
    TRACK_PATH_ZONE_HIGHWAY = 15,
    TRACK_PATH_ZONE_CANYON_DROP = 16,
    TRACK_PATH_ZONE_VERTIGO_CAMERA = 17,
    NUM_TRACK_PATH_ZONES = 18,
};

// One zone record; records differ in length by their outline.
struct TrackPathZone {
    static constexpr int kMaxPoints = 64;
    static constexpr int kHeaderSize = 68;

    eTrackPathZoneType Type;
    bVector2 Position;
    bVector2 Direction;
    float Elevation;  // e > 0: applies at heights >= e; e < 0: at heights <= -e
    signed char ZoneSource;
    signed char CachedIndex;  // slot in its type's cache
    short VisitInfo;          // reset to 0 at each world start
    void* pUserData;
    bVector2 BBoxMin;
    bVector2 BBoxMax;
    int Data[4];  // by type; a streamer prediction zone's sections, ending at the first 0
    short NumPoints;
    short MemoryImageSize;  // this record's length in bytes
    bVector2 Points[kMaxPoints];

    bool IsPointInside(const bVector2* point) const;
    static int GetRecordSize(int num_points) { return kHeaderSize + num_points * static_cast<int>(sizeof(bVector2)); }
};
static_assert(sizeof(void*) == 4, "the zone record holds a 32-bit pointer");
static_assert(offsetof(TrackPathZone, Elevation) == 20 && offsetof(TrackPathZone, pUserData) == 28);
static_assert(offsetof(TrackPathZone, BBoxMin) == 32 && offsetof(TrackPathZone, Data) == 48);
static_assert(offsetof(TrackPathZone, NumPoints) == 64 && offsetof(TrackPathZone, Points) == TrackPathZone::kHeaderSize);

struct TrackPathBarrier {
    bVector2 Points[2];
    signed char Enabled;
    signed char Pad;
    signed char PlayerBarrier;
    signed char LeftHanded;
    unsigned int GroupHash;  // bStringHash of the barrier group's name
};
static_assert(sizeof(TrackPathBarrier) == 24);

struct TBarrierName {
    unsigned short iNum;
};

class TrackPathManager {
public:
    static constexpr int kMaxCachedZones = 8;
    static constexpr float kCacheHalfSize = 64.0f;

    struct ZoneInfo {
        int NumZones;
        TrackPathZone* pFirstZone;
        TrackPathZone* pLastZone;  // the end of the type's last record
        bVector2 CachedBBoxMin;
        bVector2 CachedBBoxMax;
        int NumCachedZones;
        int NumCacheHits;
        int NumCacheRebuilds;
        int NumFullRebuilds;
        TrackPathZone* CachedZones[kMaxCachedZones];
    };

    // The zone container (0x80034147) and the barrier chunk (0x0003414D).
    int Loader(bChunk* chunk);
    int Unloader(bChunk* chunk);
    void Clear();
    void BuildZoneInfoTable();
    // The next zone of the type containing the point after previous (null to
    // start), or null; with a null point the next zone of the type.
    TrackPathZone* FindZone(const bVector2* point, eTrackPathZoneType type, TrackPathZone* previous);
    void ResetZoneVisitInfos();
    void DisableAllBarriers();
    // Enables the barriers of the named group; `number` goes to their names.
    void EnableBarriers(const char* name, int number);
    const ZoneInfo& GetZoneInfo(eTrackPathZoneType type) const { return ZoneInfoTable[type]; }

    int NumZones = 0;
    int SizeofZones = 0;
    TrackPathZone* pZones = nullptr;
    ZoneInfo ZoneInfoTable[NUM_TRACK_PATH_ZONES] = {};
    int MostCachedZones = 0;
    int NumBarriers = 0;
    TrackPathBarrier* pBarriers = nullptr;
    TBarrierName* pBarrierNames = nullptr;

private:
    bool LoadZones(bChunk* chunk);
    void LoadBarriers(bChunk* chunk);
    void UnloadBarriers();
    void RebuildCache(ZoneInfo& info, eTrackPathZoneType type, const bVector2& point);

    TBarrierName* mBarrierNamesBlock = nullptr;  // owned; outlives pBarrierNames after Clear()
};

extern TrackPathManager TheTrackPathManager;

int LoaderTrackPath(bChunk* chunk);
int UnloaderTrackPath(bChunk* chunk);
// True when segments a1-a2 and b1-b2 meet, end points included.
bool DoLinesIntersect(const bVector2& a1, const bVector2& a2, const bVector2& b1, const bVector2& b2);

// Hook of the live track-path debug tool; does nothing.
void TrackPathInitRemoteMurvaneConnection();
