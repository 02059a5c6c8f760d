// A race traffic spawner: a marker that releases traffic of its pattern.
// Interim: the marker with its pattern key, enable bits and spawn clock.
#pragma once

#include "gameplay/GRuntimeInstance.h"

class GTrafficMarker : public GMarker {
public:
    static constexpr GameplayObjType kType = kGameplayObjType_TrafficMarker;
    explicit GTrafficMarker(unsigned int key) : GMarker(key, kType) {}
    GameplayObjType GetType() const override { return kType; }

    // Enabled until a player toggles it.
    bool IsEnabled() const { return mEnabled == 0; }
    void Update(float dt) { TimeSinceSpawn += dt; }
    float GetTimeSinceSpawn() const { return TimeSinceSpawn; }
    void SetRespawnCountdown(float t) { TimeSinceSpawn = t; }

    unsigned int mTrafficPattern = 0;  // traffic-pattern collection key
    float TimeSinceSpawn = 0.0f;
    unsigned int mEnabled = 0;  // one bit per player
};
