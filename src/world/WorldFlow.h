// The world services the game flow loads and unloads around a race: the
// collision world, track descriptions and the world's
// connection and prop services.
// Interim: track descriptions come from a small table their owner (or a
// test) fills; the other services only keep their state. The collision world
// and the sun enter the call log as they are set up and closed.
#pragma once

struct bChunk;
struct WWorldGroup;

class WWorld {
public:
    static inline WWorld* fgWorld = nullptr;
    // The world's root group; null until a world is loaded.
    WWorldGroup* fRootWorldGroup = nullptr;
    // Creates the singleton on first call.
    static void Init();
    // Shuts the collision assets down.
    static void Close();
};

class TrackInfo {
public:
    static constexpr int kMaxTracks = 8;
    // The description of a track number, or null.
    static TrackInfo* GetTrackInfo(int trackNumber);
    // Interim: adds (or replaces) a description; false when the table is full.
    static bool AddTrackInfo(int trackNumber, const char* regionName);
    static void ClearTrackInfos();
    // The track-description chunk (registered with the track chunk loaders).
    static int LoaderTrackInfo(bChunk* chunk);
    static int UnloaderTrackInfo(bChunk* chunk);

    static inline TrackInfo* LoadedTrackInfo = nullptr;

    char RegionName[16];
    int TrackNumber;
};

void LoadPrecullerBooBooScripts();
void EstablishRemoteMurvaneConnection();
void SunTrackLoader();
void SunTrackUnloader();
void ServiceSpaceNodes();

#include "world/World.h"
#include "world/WorldConn.h"
#include "world/Props.h"
