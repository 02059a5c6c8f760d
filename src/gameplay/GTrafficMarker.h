// A race traffic spawner: a marker that releases traffic of its pattern,
// enabled until a player toggles it off.
#pragma once

#include "attrib/AttribHash.h"
#include "core/Korb.hpp"
#include "gameplay/GRuntimeInstance.h"

class GTrafficMarker : public GMarker {
public:
    static constexpr GameplayObjType kType = kGameplayObjType_TrafficMarker;
    explicit GTrafficMarker(unsigned int key) : GMarker(key, kType)
    {
        const char* pattern = TrafficPattern().GetString();
        if (pattern != nullptr && pattern[0] != '\0') mTrafficPattern = Attrib::StringToLowerCaseKey(pattern);
    }
    GameplayObjType GetType() const override { return kType; }

    // Enabled until a player toggles it.
    bool IsEnabled() const { return mEnabled == 0; }
    // Flips the player's bit (players 0 to 3), as the script hook asks.
    void ToggleEnabled(unsigned int player)
    {
        bAssertMsg(player < 4, "Player < 4");
        if (player < 4) mEnabled ^= 1u << player;
    }
    void Update(float dt) { TimeSinceSpawn += dt; }
    float GetTimeSinceSpawn() const { return TimeSinceSpawn; }
    void SetRespawnCountdown(float t) { TimeSinceSpawn = t; }

    unsigned int mTrafficPattern = 0;  // traffic-pattern collection key
    float TimeSinceSpawn = 0.0f;
    unsigned int mEnabled = 0;  // one bit per player
    unsigned int padd[2] = {};
};
