// The world-takeover singleton: preset cars and scenery customisations.
// Interim: no preset cars are loaded; the chosen index is kept. Freeing the
// scenery customisations, the front-end update and a restart enter the call log.
// No takeover records are loaded, so no scenery instance is customised.
#pragma once

#include "core/CallLog.h"

struct SceneryCustom;
struct SceneryInstance;

class CustomWorld {
public:
    static CustomWorld* Instance();
    int GetPresetCarCount() const { return mPresetCarCount; }
    // Selects the preset car used for a race started without the front end.
    void SetPresetCar(int index) { mPresetCar = index; }
    // The customisation of a loaded scenery instance that the takeover
    // records name, or null. Interim: there are no records, so always null.
    SceneryCustom* AllocSceneryCustom(SceneryInstance* instance);
    void FreeSceneryCustoms()
    {
        CallLog::Record("CustomWorld::FreeSceneryCustoms");
        ++mSceneryFrees;
    }

    // The front end's view of the world, once a frame while it shows the world.
    void UpdateFrontEnd() { CallLog::Record("CustomWorld::UpdateFrontEnd"); }
    // Back to the race's starting state on a reset or restart.
    void Restart() { CallLog::Record("CustomWorld::Restart"); }

    int mPresetCarCount = 0;
    int mPresetCar = -1;
    int mSceneryFrees = 0;
};
