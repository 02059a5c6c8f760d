// The front end as the console shell, the game flow and the race use it:
// the engine binding, the front-end manager and its flows, the controller
// input and the movie player, the garage car loader, and a few small
// services that are not built yet.
#pragma once

#include "cars/RideInfo.h"
#include "frontend/FEManager.h"
#include "frontend/FEPackageManager.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/GarageCarLoader.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/cFEng.h"
#include "frontend/flows/FEPostRaceStateManager.h"
#include "frontend/flows/FEWorldMapStateManager.h"
#include "frontend/flows/FEMemcardStateManager.h"

