// Helpers of the vehicle and cinematic events (see VehicleEventSupport.h).
#include "events/VehicleEventSupport.h"

#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IGenericMessage.h"


namespace VehicleEvents {

// Small lookups and HUD text helpers that return null instead of reading through a missing player
// or race status. PlayerFlasher chains two of them: FlushMessages clears the primary messages
// first, so that the text which ShowDrivingText then posts is not wiped by the flush.
ISimable* FirstPlayerCar()
{
    IPlayer* first = IPlayer::First(PLAYER_LOCAL);
    return first != nullptr ? first->GetSimable() : nullptr;
}

GRacerInfo* RacerOf(ISimable* simable)
{
    return GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfo(simable) : nullptr;
}

void FlushMessages(IPlayer* player)
{
    if (IGenericMessage* hud = RaceFlow::HudOf<IGenericMessage>(player)) hud->FlushGenericMessages(MESSAGE_PLACEMENT_PRIMARY);
}

void ShowDrivingText(int playerIndex, const char* text)
{
    RaceFlow::Post<EFlasherGeneric>(playerIndex, text, 0, static_cast<int>(0x8ab83edbu), 1, 1, 3);
}

void PlayerFlasher(ISimable& simable, unsigned int textKey)
{
    IPlayer* player = simable.GetPlayer();
    FlushMessages(player);
    // A car without a player stops here, because the settings index that addresses the text comes
    // from the player.
    if (player != nullptr) ShowDrivingText(player->GetSettingsIndex(), GetLocalizedString(textKey));
}

}  // namespace VehicleEvents
