// The front end as the console shell, the game flow and the race use it:
// the engine binding, the front-end manager and its flows, the controller
// input and the movie player, and a few small services that are not built yet.
#pragma once

#include "frontend/FEManager.h"
#include "frontend/FEPackageManager.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/MoviePlayerInterim.h"
#include "frontend/cFEng.h"
#include "frontend/flows/FlowsInterim.h"

// The garage's car loader.
class GarageCarLoader {
public:
    static GarageCarLoader* GetInstance();
    // Frees the garage's cars as the front end unloads.
    // Interim: no garage car is loaded; the call enters the call log.
    void Destroy();
};
