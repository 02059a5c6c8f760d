// The layer manager: one layer for each of the 40 slots (four stay empty),
// emptied and updated at the start of every frame and drawn in one of three
// fixed orders: in race, in the front end, and for the big screenshot.
#pragma once

#include "render/layers/Layer.h"
#include "render/layers/LayerType.h"

namespace Rendering {

class LayerManager {
public:
    static void init();
    // The layer of that type; null for an empty slot.
    static LayerInterface* get(LayerType type);
    // The layer of that type as its own class (the caller names the right one).
    template <typename L>
    static L* get(LayerType type)
    {
        return static_cast<L*>(get(type));
    }
    static void update();
    static void purgeAll();
    static void enterTrack();
    static void leaveTrack();
    static void renderInGame();
    static void renderFE();
    static void renderScreenshot();

    static inline LayerInterface* msLayers[LAYER_COUNT] = {};
};

}  // namespace Rendering
