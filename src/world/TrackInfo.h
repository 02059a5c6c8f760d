// The track records of the global data: names, folders, region, map
// calibration and traffic settings of every track. The game flow picks the
// record of the race's track and loads the region's files by its name.
#pragma once

#include <cstddef>

#include "core/math/bVector.h"

struct bChunk;

class TrackInfo {
public:
    // The region name field, read as at most this many characters.
    static constexpr int kRegionNameLength = 8;

    char Name[32];
    char TrackDirectory[32];
    char RegionName[kRegionNameLength];  // names the region's bundle and stream file; not always terminated
    char RegionDirectory[32];
    int LocationNumber;
    char LocationDirectory[16];
    int LocationName;
    int DriftType;
    signed char IsValid;
    signed char Point2Point;
    signed char ReverseVersionExists;
    signed char Unused;
    signed char IsPerformanceTuning;
    signed char Pad0;
    short TrackNumber;
    short SameAsTrackNumber;
    short Pad1;
    unsigned int SunInfoNameHash;
    unsigned int UsageFlags;
    unsigned int TrackLength;
    float TimeToBeatForwards_ms;
    float TimeToBeatReverse_ms;
    int ScoreToBeatForwards_DriftOnly;
    int ScoreToBeatReverse_DriftOnly;
    bVector2 TrackMapCalibrationUpperLeft;
    float TrackMapCalibrationMapWidthMetres;
    unsigned short TrackMapCalibrationRotation;
    unsigned short TrackMapStartLineAngle;
    unsigned short TrackMapFinishLineAngle;
    short Pad3;
    float TrackMapZoomFactor;
    int ForwardDifficulty;
    int ReverseDifficulty;
    short NumSecondsBeforeShortcutsAllowed;
    short nDriftSecondsMin;
    short nDriftSecondsMax;
    short pad2;
    signed char MaxTrafficCars[4][2];
    signed char TrafficAllowedNearStartLine[2];
    signed char CarRaceStartConfig;
    signed char padbyte;
    float TrafficMinInitialDistanceFromStartLine[2];
    float TrafficMinInitialDistanceBetweenCars[2];
    float TrafficOncomingFraction[4];
    bVector2 TrackMapZoomTopLeft;
    float TrackMapZoomWidth;
    signed char TrackMapStartZoomed;
    signed char Pad4[3];

    // The region name as a terminated string (at most kRegionNameLength characters).
    struct RegionNameText {
        char text[kRegionNameLength + 1];
    };
    RegionNameText GetRegionName() const;
    // Null when the region name can name the region's files in the track
    // folder; otherwise what is wrong with it.
    const char* GetRegionNameFault() const;

    // The loaded track's number, 0 when none is loaded.
    static int GetLoadedTrackNumber();
    // The first record with that track number, or null.
    static TrackInfo* GetTrackInfo(int trackNumber);
    // The track-record chunk (0x00034201): kept in place, or forgotten.
    static int LoaderTrackInfo(bChunk* chunk);
    static int UnloaderTrackInfo(bChunk* chunk);

    static inline TrackInfo* TrackInfoTable = nullptr;
    static inline int NumTrackInfo = 0;
    // The file the last table came in, taken or refused, as data errors name it.
    static inline const char* TrackInfoFileName = nullptr;
    // The record of the track being raced (set by the game flow).
    static inline TrackInfo* LoadedTrackInfo = nullptr;
};
static_assert(sizeof(TrackInfo) == 272);
static_assert(offsetof(TrackInfo, RegionName) == 64 && offsetof(TrackInfo, LocationNumber) == 104);
static_assert(offsetof(TrackInfo, IsPerformanceTuning) == 136 && offsetof(TrackInfo, TrackNumber) == 138);
static_assert(offsetof(TrackInfo, SunInfoNameHash) == 144 && offsetof(TrackInfo, TrackMapCalibrationUpperLeft) == 172);
static_assert(offsetof(TrackInfo, TrackMapZoomFactor) == 192 && offsetof(TrackInfo, NumSecondsBeforeShortcutsAllowed) == 204);
static_assert(offsetof(TrackInfo, MaxTrafficCars) == 212 && offsetof(TrackInfo, CarRaceStartConfig) == 222);
static_assert(offsetof(TrackInfo, TrafficMinInitialDistanceFromStartLine) == 224);
static_assert(offsetof(TrackInfo, TrafficOncomingFraction) == 240 && offsetof(TrackInfo, TrackMapZoomTopLeft) == 256);
static_assert(offsetof(TrackInfo, TrackMapZoomWidth) == 264 && offsetof(TrackInfo, TrackMapStartZoomed) == 268);
