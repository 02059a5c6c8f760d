// The camera shake and rumble of a player hit by a pick-up.
#include "gameplay/GPickUpHits.h"

#include "camera/CameraShake.h"
#include "core/Korb.hpp"
#include "core/math/bVector.h"
#include "database/PlayerSettings.h"
#include "platform/input/IOModule.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"

namespace PickUpHits {

// Turns a hit car into its player, then shakes that player's camera or finds the controller to
// rumble; a car no player drives gives null, which callers must check before the other two calls.
IPlayer* PlayerOf(ISimable* car)
{
    if (car == nullptr || !car->IsPlayer()) return nullptr;
    IPlayer* player = car->GetPlayer();
    bAssertMsg(player != nullptr, "player");
    return player;
}

void ShakeCamera(IPlayer& player, float x, float z, float duration, float frequency)
{
    bVector3 shake(x, 0.0f, z);
    ForceCameraShake(player.GetSettingsIndex(), &shake, duration, frequency, 0.0f);
}

InputDevice* RumbleDevice(IPlayer& player)
{
    const PlayerSettings* settings = player.GetSettings();
    // Missing settings count as rumble off, so callers must expect null even for a real player.
    if (settings == nullptr || !settings->Rumble) return nullptr;
    return IOModule::GetIOModule()->GetDevice(player.GetSettingsIndex());
}

}  // namespace PickUpHits
