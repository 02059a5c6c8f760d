// The HUD's minimap: the city map in a corner of the race screen with the
// race's static markers (finish line and speed-trap gates) placed on it.
// Interim: the map image, its icons and the chopped map streaming are not
// built; the minimap finds its marker images, places the race's markers in
// its plane and draws nothing itself.
#pragma once

#include "core/math/bVector.h"
#include "menus/hud/HudElementInterim.h"
#include "menus/hud/HudTypes.h"
#include "menus/hud/MinimapSpeedTraps.h"

class FEImage;

class Minimap : public HudElement {
public:
    static constexpr int kNumSpeedTraps = 3;
    static constexpr int kNumRaceTypes = 10;

    // A race kind's world-map icon.
    struct GameplayIconInfo {
        unsigned int WorldIconTextureHash;
    };

    Minimap(const char* package, int playerNumber);

    using HudElement::Update;
    // Interim: nothing is drawn yet.
    void Update(IPlayer*, float, float) {}
    // Places the race's finish line and speed-trap gates.
    void InitStaticMiniMapItems();
    // Interim: the static items are placed again; there are no icons to drop yet.
    void RefreshMapItems() { InitStaticMiniMapItems(); }
    // Interim: the art is not moved on the map yet.
    void UpdateElementArt(bVector2*, bVector2*, FEObject*, bool, bool, bool) {}

    int mPlayerNumber;
    int mLoadedTrackEventType = -1;
    bool renderRaceRoute = false;
    FEImage* mRaceRouteFinishLine = nullptr;
    bVector2 mRaceRouteFinishLinePos{0.0f, 0.0f};
    bVector2 mRaceRouteFinishLineDir{0.0f, 0.0f};
    FEImage* mSpeedTraps[kNumSpeedTraps] = {};
    MinimapSpeedTraps mMinimapSpeedTraps[kNumSpeedTraps];

    // Where an icon without a position is parked, and its direction; set by the HUD's start-up.
    static inline bVector2 TRAIL_DEFAULT_POS{0.0f, 0.0f};
    static inline bVector2 TRAIL_DEFAULT_DIR{0.0f, 0.0f};
    // The icon of each race kind, by race type.
    static inline GameplayIconInfo kGameplayIconInfo[kNumRaceTypes] = {};
};
