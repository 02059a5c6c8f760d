// The world services the game flow loads and unloads around a race: the
// collision world and the world's connection and prop services (the track
// records are in TrackInfo.h).
// Interim: the services only keep their state. The collision world
// and the sun enter the call log as they are set up and closed.
#pragma once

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

void LoadPrecullerBooBooScripts();
void EstablishRemoteMurvaneConnection();
void SunTrackLoader();
void SunTrackUnloader();
void ServiceSpaceNodes();

#include "world/TrackInfo.h"
#include "world/World.h"
#include "world/WorldConn.h"
#include "world/Props.h"
