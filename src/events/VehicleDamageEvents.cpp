// The events of damage outcomes and of the slow-motion ability: blown engines
// and tyres, totalled and destroyed cars, lights, joints, lost loads, resets
// and the body changes of the slow-motion ability.
#include "events/VehicleEventSupport.h"

#include <cstring>

#include "ai/AIPursuit.h"
#include "ai/AIServices.h"
#include "attrib/Instance.h"
#include "attrib/gen/AttribGen.h"
#include "cars/VehicleFX.h"
#include "core/com/UCOM.h"
#include "database/DALManager.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "frontend/localization/Localization.h"
#include "frontend/FETextFormat.h"
#include "gameplay/GCollectionKey.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRuntimeInstance.h"
#include "physics/Articulation.h"
#include "physics/VehicleClass.h"
#include "sim/Sim.h"
#include "sim/SimAttachments.h"
#include "sim/SimEffect.h"
#include "sim/IAttachable.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IDamageable.h"
#include "sim/interfaces/IDamageableVehicle.h"
#include "sim/interfaces/IEntity.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IInputPlayer.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sim/interfaces/IResetable.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "sound/PickupEvent.h"
#include "sound/ZubSound.h"

using namespace VehicleEvents;

float Tweak_ChronovelCollisionMass = 2.0f;

namespace {

constexpr int kFinishReasonWrecked = kFinishReason_Totaled;  // 21
constexpr unsigned int kTextEngineBlown = 0x78d37ed6u;
constexpr unsigned int kTextTotalled = 0xd5747ed5u;
constexpr unsigned int kTextOtherTotalled = 0x04dcb5d2u;  // a format with the car's name
constexpr unsigned int kTextPlayerName = 0x7b070984u;     // + the player's settings index
constexpr unsigned int kPickupEngineBlown = 0x1d702137u;
constexpr unsigned int kPickupTotalled = 0x86efc4f0u;
constexpr unsigned int kStimulusJointDetached = 0xe16b3a09u;
constexpr int kDALNumLocalPlayers = 3009;
constexpr int kNameSize = 32;
constexpr int kTextSize = 256;

void PlayPickup(unsigned int sound, ISimable* simable)
{
    const unsigned long hash = sound;
    zyl::Audio::PickupEvent::PlaySingleShotPickup(hash, simable);
}

// Tells every other local player that the car was wrecked. The language text
// is a format whose one argument is the car's name; both go through the
// game's own checked formatter, so neither can act as a conversion.
void TellOtherPlayers(IPlayer* owner, const GRacerInfo* racer)
{
    char name[kNameSize] = "";
    if (owner != nullptr) {
        std::strncpy(name, GetLocalizedString(kTextPlayerName + static_cast<unsigned int>(owner->GetSettingsIndex())),
                     kNameSize - 1);
    } else if (racer != nullptr) {
        bSNPrintf(name, kNameSize, "%s", racer->GetName());
    }
    char text[kTextSize] = "";
    const FETextArg arg = FETextArg::Text(name);
    if (!FEFormatText(text, sizeof(text), GetLocalizedString(kTextOtherTotalled), &arg, 1)) return;
    int players = 1;
    DALManager::Get().GetInt(kDALNumLocalPlayers, players);
    const int ownIndex = owner != nullptr ? owner->GetSettingsIndex() : -1;
    for (int i = 0; i < players; ++i)
        if (i != ownIndex) ShowDrivingText(i, text);
}

}  // namespace

// ---- Wrecked cars ---------------------------------------------------------------------------

void EVehicleDestroyed::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    if (simable == nullptr) return;
    IPlayer* player = simable->GetPlayer();
    if (player != nullptr) {
        if (!player->IsLocal()) return;
        if (player->InChronovel()) player->ToggleChronovel();
    }
    MNotifyVehicleDestroyed(fhSimable).Enqueue(EventSys::Hash32("Gameplay"), 0);
    const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    if (parms != nullptr && parms->GetActivity() != nullptr)
        MNotifyRacePlacement(GCollectionKey(parms->GetActivity()), fhSimable, 1).Enqueue(EventSys::Hash32("Gameplay"), 0);
    if (GRacerInfo* racer = RacerOf(simable)) racer->Finish(kFinishReasonWrecked);
    if (IInputPlayer* input = UCOM::QueryInterface<IInputPlayer>(simable)) input->BlockInput(true);
    if (GRaceStatus::fObj != nullptr) GRaceStatus::fObj->UpdateAdaptiveDifficulty(kAdaptiveGain_FromVehicleDestroyed, simable);
    const bool drag = parms != nullptr && parms->GetRaceType() == kRaceType_Drag;
    if (Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN && simable->IsPlayer() && !drag)
        RaceFlow::Post<EShowRaceOverMessage>(player, false);
}

void EVehicleTotalled::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    if (simable == nullptr) return;
    IPlayer* player = simable->GetPlayer();
    GRacerInfo* racer = RacerOf(simable);
    if (racer != nullptr && racer->mFinishReason == kFinishReasonWrecked) return;
    FlushMessages(player);
    TellOtherPlayers(player, racer);
    if (racer != nullptr) racer->Finish(kFinishReasonWrecked);
    if (IVehicleAI* ai = UCOM::QueryInterface<IVehicleAI>(simable)) ai->SetCrashed(true);
    if (player == nullptr) return;
    ShowDrivingText(player->GetSettingsIndex(), GetLocalizedString(kTextTotalled));
    PlayPickup(kPickupTotalled, simable);
}

void EEngineBlown::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    if (simable == nullptr) return;
    IPlayer* player = simable->GetPlayer();
    FlushMessages(player);
    if (GRacerInfo* racer = RacerOf(simable)) {
        racer->Finish(kFinishReason_EngineBlown);
        PlayPickup(kPickupEngineBlown, simable);
    }
    if (player != nullptr) ShowDrivingText(player->GetSettingsIndex(), GetLocalizedString(kTextEngineBlown));
}

void EDestroyVehicle::OnPerform()
{
    if (IDamageable* damage = UCOM::QueryInterface<IDamageable>(ISimable::FindInstance(fhSimable))) damage->Destroy();
}

void EShockObject::OnPerform()
{
    if (IDamageable* damage = UCOM::QueryInterface<IDamageable>(ISimable::FindInstance(fhSimable)))
        damage->SetInShock(fAmount);
}

void EDamageLights::OnPerform()
{
    const VehicleFX::ID id = static_cast<VehicleFX::ID>(VehicleFX::LookupID(UCrc32(fName.Value)));
    if (id == 0) return;
    if (auto* damage = UCOM::QueryInterface<IDamageableVehicle>(ISimable::FindInstance(fhSimable)))
        damage->DamageLight(id, true);
}

// ---- Tyres ----------------------------------------------------------------------------------

void ETireBlown::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    ISuspension* suspension = UCOM::QueryInterface<ISuspension>(simable);
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(simable);
    if (suspension == nullptr || vehicle == nullptr) return;
    if (IVehicleAI* ai = UCOM::QueryInterface<IVehicleAI>(simable))
        if (AIPursuit* pursuit = ai->GetPursuit()) pursuit->SpikesHit(ai);
    const UMath::Vector3& position = suspension->GetWheelPos(fIndex);
    UMath::Vector3 up{0.0f, 1.0f, 0.0f};
    if (const IRigidBody* body = simable->GetRigidBody()) body->GetUpVector(up);
    const Attrib::Instance effect(vehicle->GetVehicleAttributes().TireBlowEffect(), 0);
    Sim::Effect::Fire(effect.GetConstCollection(), position, up, simable->GetWorldID(),
                      simable->GetAttributes().GetConstCollection(), nullptr, 0, 0);
}

void ETirePunctured::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    ISuspension* suspension = UCOM::QueryInterface<ISuspension>(simable);
    if (suspension == nullptr || !simable->IsPlayer()) return;
    const UMath::Vector3& wheel = suspension->GetWheelPos(fIndex);
    const UMath::Vector4 position{wheel.x, wheel.y, wheel.z, 1.0f};
    const UMath::Vector4 zero{0.0f, 0.0f, 0.0f, 0.0f};
    const unsigned int worldID = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(fhSimable));
    MGamePlayMoment(position, zero, zero, worldID, 0).Send(EventSys::Hash32("TireBlo"));
}

// ---- Bodies, joints and loads ---------------------------------------------------------------

void EEnableCollisionGeometry::OnPerform()
{
    if (ICollisionBody* body = UCOM::QueryInterface<ICollisionBody>(ISimable::FindInstance(fhSimable)))
        body->EnableCollisionGeometries(UCrc32(fName.Value), fEnable == 1);
}

void EEnableModeling::OnPerform()
{
    ICollisionBody* body = UCOM::QueryInterface<ICollisionBody>(ISimable::FindInstance(fhSimable));
    if (body == nullptr) return;
    if (fEnable != 0)
        body->EnableModeling();
    else
        body->DisableModeling();
}

namespace {

// Stops the traffic driver of that car.
void StopTrafficDriver(const ISimable& simable)
{
    MSetTrafficSpeed stop(0.0f, 0.0f, 1);
    stop.mID = simable.GetWorldID();
    stop.Enqueue(EventSys::Hash32("AIAction"), 0);
}

}  // namespace

void EJointDetached::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhObject);
    if (simable == nullptr) return;
    simable->ProcessStimulus(kStimulusJointDetached);
    if (simable->GetSimableType() == SIMABLE_VEHICLE) StopTrafficDriver(*simable);
}

void EKillJoint::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    auto* entity = simable != nullptr ? dynamic_cast<Dynamics::IEntity*>(simable->GetRigidBody()) : nullptr;
    if (entity != nullptr) Dynamics::Articulation::Release(entity);
}

void ELoadLost::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(simable);
    if (vehicle == nullptr) return;
    if (IVehicleAI* ai = UCOM::QueryInterface<IVehicleAI>(simable))
        if (vehicle->GetVehicleClass() == VehicleClass::TRAILER) ai->SetCrashed(true);
    const Sim::Attachments* attachments = simable->GetAttachments();
    if (attachments == nullptr) return;
    for (IAttachable* attached : attachments->GetList()) {
        IVehicle* other = UCOM::QueryInterface<IVehicle>(attached);
        if (other != nullptr && other->GetVehicleClass() == VehicleClass::TRACTOR && other->GetSimable() != nullptr)
            StopTrafficDriver(*other->GetSimable());
    }
}

// ---- Resets ---------------------------------------------------------------------------------

void EResetPlayerCar::OnPerform()
{
    if (IResetable* reset = UCOM::QueryInterface<IResetable>(FirstPlayerCar())) reset->ResetVehicle(false, 0.0f);
}

void EVehicleReset::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    IPlayer* player = simable != nullptr ? UCOM::QueryInterface<IPlayer>(simable->GetEntity()) : nullptr;
    if (player != nullptr && player->InChronovel()) player->ToggleChronovel();
}

// ---- Slow-motion ability --------------------------------------------------------------------

namespace {
bool sPursuitBreakerOn = false;
eSndGameMode sSavedSndGameMode = SND_MODE_NONE;
}  // namespace

void EPursuitBreaker::OnConstruct()
{
    const bool begin = fBegin != 0;
    if (begin == sPursuitBreakerOn) return;
    sPursuitBreakerOn = begin;
    if (g_pZubSound != nullptr) {
        if (begin) {
            sSavedSndGameMode = g_pZubSound->GetSndGameMode();
            g_pZubSound->SetSndGameMode(SND_PURSUITBREAKER);
        } else {
            g_pZubSound->SetSndGameMode(sSavedSndGameMode);
        }
    }
    IPlayer* first = IPlayer::First(PLAYER_LOCAL);
    if (first == nullptr) return;
    if (IHud* hud = first->GetHud()) hud->FadeAllForSlowvane(!begin);
    ISimable* car = first->GetSimable();
    IRBVehicle* body = UCOM::QueryInterface<IRBVehicle>(car);
    if (body == nullptr) return;
    const IRigidBody* rigid = car->GetRigidBody();
    body->SetCollisionMass(begin && rigid != nullptr ? Tweak_ChronovelCollisionMass * rigid->GetMass() : 0.0f);
}
