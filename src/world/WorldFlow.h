// The world services the game flow loads and unloads around a race: the
// collision world (WWorld.h) and the world's connection and prop services
// (the track records are in TrackInfo.h).
#pragma once

#include "world/PrecullerBooBoo.h"
#include "world/WWorld.h"

// The live debug tool's hook at the start of a world load; it does nothing here.
void EstablishRemoteMurvaneConnection();
void SunTrackLoader();
void SunTrackUnloader();

#include "world/TrackInfo.h"
#include "world/SpaceNode.h"
#include "world/World.h"
#include "world/WorldConn.h"
#include "world/Props.h"
