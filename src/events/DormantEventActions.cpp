// The actions of the registered events that no code of the game creates:
// they exist for the registry and the event names, and act as below should a
// tool or a test create one.
#include "events/RaceFlowPlayers.h"

#include <cmath>

#include "anim/AnimPlayer.h"
#include "camera/CameraAI.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "frontend/FETextFormat.h"
#include "frontend/FrontendServices.h"
#include "frontend/localization/Localization.h"
#include "menus/hud/FEngHud.h"
#include "physics/PhysicsTunings.h"
#include "render/RenderModule.h"
#include "render/View.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IMenuZoneTrigger.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IResetable.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WTrigger.h"

using namespace RaceFlow;

namespace {

// Flasher texts are cut to this many bytes, terminator included.
constexpr int kDormantFlasherTextSize = 64;
constexpr unsigned int kCareerZoneText = 0xE4EFFECDu;
constexpr int kGPSLostScript = 0x5230FAF6;

EventSys::Hash32 DormantGameplayPort() { return EventSys::Hash32("Gameplay"); }

// Yields -1 when there is no local player, so EEnterCareerZone still posts its flasher with that
// index, whereas EGPSLost tests the player itself and posts nothing.
int FirstLocalSettingsIndex()
{
    IPlayer* first = IPlayer::First(PLAYER_LOCAL);
    return first != nullptr ? first->GetSettingsIndex() : -1;
}

// Accepts a null player and returns null when a link from player to simable to vehicle is missing,
// so callers need a single test on the result.
IVehicle* LocalVehicle(IPlayer* player)
{
    ISimable* simable = player != nullptr ? player->GetSimable() : nullptr;
    return simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
}

}  // namespace

void EAbandonRace::OnPerform()
{
    Post<ELoadingScreenOn>(4, 0);
    TheAnimPlayer.ResetGlobalAnims();
    // The temporary message may die at the end of this line because Enqueue stores a copy. Its
    // handlers run when queue 0 does, not inside this call.
    MNotifyRaceAbandoned().Enqueue(DormantGameplayPort(), 0);
    FEngHud::ResetHudElements();
}

void EDisableTrigger::OnPerform()
{
    // Clears just the enabled bit, so the trigger's other flags survive and EEnableTrigger can set
    // it again.
    if (fTrigger != nullptr) fTrigger->fFlags &= ~static_cast<unsigned int>(WTrigger::kEnabled);
}

void EEnableTrigger::OnPerform()
{
    if (fTrigger != nullptr) fTrigger->fFlags |= WTrigger::kEnabled;
}

// The zone's name goes in as the one text argument of the translated format,
// never as a format of its own.
void EEnterCareerZone::OnPerform()
{
    char text[kDormantFlasherTextSize] = "";
    const FETextArg zone = FETextArg::Text(fZoneName);
    // A failed format ends the event here, so no empty or partial text is flashed.
    if (!FEFormatText(text, sizeof(text), GetLocalizedString(kCareerZoneText), &zone, 1)) return;
    Post<EFlasherGeneric>(FirstLocalSettingsIndex(), static_cast<const char*>(text), 0,
                          static_cast<int>(bStringHash("ZONE")), 1, 1, 1);
}

void EExitEngagableTrigger::OnPerform()
{
    if (IMenuZoneTrigger* zone = HudOf<IMenuZoneTrigger>(IPlayer::First(PLAYER_LOCAL))) zone->Exit();
}

void EFireRandomTrigger::OnPerform()
{
    // Scales the random value so that 65536 would map to 100: 16384 becomes a roll of 25.
    const float roll = static_cast<float>(RRandom::Fixed()) * 100.0f / 65536.0f;
    WTrigger* const triggers[] = {fTrigger1, fTrigger2, fTrigger3, fTrigger4};
    const float chances[] = {fChance1, fChance2, fChance3, fChance4};
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
        // The chances add up slot by slot, and the first slot whose running sum reaches the roll
        // wins. With chances 10, 20, 30 and 40 and a roll of 25 the sums are 10, then 30, so
        // fTrigger2 fires. If all four add up to less than the roll, nothing fires.
        sum += chances[i];
        if (sum < roll) continue;
        // A chosen slot without a trigger still ends the draw, so its share becomes the chance
        // that nothing happens.
        if (triggers[i] != nullptr) triggers[i]->FireEvents(fhSimable);
        return;
    }
}

void EFireTriggerSpeedCondition::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
    if (fTrigger == nullptr || body == nullptr) return;
    const UMath::Vector3& v = body->GetLinearVelocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Both comparisons are strict, so a body moving at exactly fSpeed fires the trigger in neither
    // mode.
    if (fTriggerIfSpeedBelow != 0 ? speed < fSpeed : speed > fSpeed) fTrigger->FireEvents(fhSimable);
}

// As the extended flasher, with the integer as the format's argument.
void EFlasherGenericInteger::OnPerform()
{
    // fString is hashed into a string key, not shown as it stands; a null one is hashed as empty
    // text.
    const unsigned int key = bStringHash(fString != nullptr ? fString : "");
    if (!DoesStringExist(key)) return;
    char text[kDormantFlasherTextSize] = "";
    const FETextArg arg = FETextArg::Integer(fIntegerParam);
    if (!FEFormatText(text, sizeof(text), GetTranslatedString(static_cast<int>(key)), &arg, 1)) return;
    ForEachHudOf<IGenericMessage>(fPlayerIndex, [&](IPlayer&, IGenericMessage& hud) {
        hud.RequestGenericMessage(text, static_cast<unsigned int>(fIconHash), static_cast<unsigned int>(fScript),
                                  static_cast<MESSAGE_MODE>(fMessageMode),
                                  static_cast<MESSAGE_PLACEMENT>(fMessagePlacement),
                                  static_cast<MESSAGE_PRIORITY>(fMessagePriority));
    });
}

void EGPSLost::OnPerform()
{
    IPlayer* first = IPlayer::First(PLAYER_LOCAL);
    if (first == nullptr) return;
    const char* text = fGPSReconnect != 0 ? "HUD_GPS_CONNECTION_LOST_RECONNECTING" : "HUD_GPS_CONNECTION_LOST";
    Post<EFlasherGeneric>(first->GetSettingsIndex(), text, 0, kGPSLostScript, 1, 1, 2);
}

void EHudFadeOn::OnPerform()
{
    // The loop goes on after a match, so local players that share the render port are all handled.
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL))
        if (player->GetRenderPort() == fPlayerView && player->GetHud() != nullptr) player->GetHud()->FadeAll(false);
}

void EPlayDriverNIS::OnPerform()
{
    if (fSceneName != nullptr && fSceneName[0] != '\0' && UTL::Collections::Singleton<INIS>::mInstance == nullptr) {
        Post<EBecomeAiCar>(0L);
        CameraAI::SetCarHandleOverride(EVIEW_PLAYER1, fhSimable);
        return;
    }
    // Reached when the scene name is missing or an INIS instance already exists. Completion is
    // then reported through queue 0, so handlers of that message still hear of it.
    MDriverNISComplete(nullptr).Enqueue(DormantGameplayPort(), 0);
}

void ERivalChallenge::OnPerform()
{
    if (FEManager::mInstance != nullptr) FEManager::mInstance->OnMapRequest(1, fTrackKey, fCrewKey, false);
}

void ESetPlayerCarReset::OnPerform()
{
    IVehicle* vehicle = LocalVehicle(IPlayer::First(PLAYER_LOCAL));
    ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
    IResetable* resetable = simable != nullptr ? UCOM::QueryInterface<IResetable>(simable) : nullptr;
    if (resetable == nullptr) return;
    if (fUseTrigger == 0) {
        UMath::Matrix4 m;
        simable->GetTransform(m);
        // Row v3 of the transform supplies the position and row v2 the direction, so the reset
        // point is where the car stands now.
        resetable->SetResetPosition(UMath::Vector3{m.v3.x, m.v3.y, m.v3.z}, UMath::Vector3{m.v2.x, m.v2.y, m.v2.z});
        return;
    }
    if (fTrigger == nullptr) return;
    const UMath::Vector4& centre = fTrigger->fPosRadius;
    const UMath::Vector4& forward = fTrigger->fMatRow2Length;
    // The reset point lies one unit above the trigger's centre: a centre y of 12 gives 13. The
    // fourth components of both vectors are left out.
    resetable->SetResetPosition(UMath::Vector3{centre.x, centre.y + 1.0f, centre.z},
                                UMath::Vector3{forward.x, forward.y, forward.z});
}

void ETuneVehicle::OnPerform()
{
    bAssertMsg(fTunings != nullptr, "fTunings!=NULL");
    if (fTunings == nullptr) return;
    // Zero picks the first local player and any other value the last, so 2 acts like 1.
    IPlayer* player = fPlayer == 0 ? IPlayer::First(PLAYER_LOCAL) : IPlayer::Last(PLAYER_LOCAL);
    if (IVehicle* vehicle = LocalVehicle(player)) vehicle->SetTunings(*fTunings);
}

void EUnPause::OnPerform()
{
    // Without a front-end manager the request is dropped, not kept for later.
    if (FEManager::mInstance != nullptr) FEManager::mInstance->OnUnpauseRequest();
}

void EUserSignedIn::OnPerform()
{
    if (FEManager::mInstance != nullptr) FEManager::mInstance->OnSignInComplete();
}

void EWorldMapOff::OnPerform()
{
    if (FEManager::mInstance != nullptr) FEManager::mInstance->OnUnMapRequest();
}
