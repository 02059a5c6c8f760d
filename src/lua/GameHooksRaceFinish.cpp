// The game hooks the race calls as it ends (see GameHooksRaceFinish.h).
#include "lua/GameHooksRaceFinish.h"

#include "events/messages/Messages.h"
#include "gameplay/GActivity.h"
#include "gameplay/GCollectionKey.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"

// Queues a first-place message for the first local player's car to the gameplay port; without a
// race, an activity or a local player nothing is sent, while a player without a car is still
// reported, with a null handle.
void Game_EndEliminationRace()
{
    const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRaceParameters() : nullptr;
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    if (parms == nullptr || parms->GetActivity() == nullptr || player == nullptr) return;
    ISimable* car = player->GetSimable();
    MNotifyRacePlacement(GCollectionKey(parms->GetActivity()), car != nullptr ? car->GetInstanceHandle() : nullptr, 1)
        .Enqueue(EventSys::Hash32("Gameplay"), 0);
}
