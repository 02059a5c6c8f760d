// The events of driving feedback and car control: shifts, launches, nitrous
// and air time, hand-over between player and AI, pursuit control, forced
// stops, forces and the cinematic rev requests.
#include "events/VehicleEventSupport.h"

#include "ai/AIServices.h"
#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "camera/CameraAI.h"
#include "cars/VehicleRenderConn.h"
#include "core/Korb.hpp"
#include "core/umath/VU0.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RUrTheZone.h"
#include "main/Startup.h"
#include "physics/BehaviorMechanics.h"
#include "physics/Invulnerability.h"
#include "sim/Sim.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "sound/NIS_RevManager.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"
#include "world/WTrigger.h"

using namespace VehicleEvents;

namespace {

// Language keys of the driving feedback texts.
constexpr unsigned int kTextPerfectShift = 0xfb084965u;
constexpr unsigned int kTextPerfectLaunch = 0xb1e2e5c2u;
constexpr unsigned int kTextOverRev = 0x752e4987u;
constexpr unsigned int kTextMissShift = 0xf1045cecu;
constexpr unsigned int kTextMissedLaunch = 0x86f03d1fu;
// The perfect-shift bonus of the style-points attributes.
constexpr unsigned int kPerfectShiftBonusKey = 0x08194646u;

// The sound system's cinematic revving, which data and scripts expect to exist.
NIS_RevManager* RevManager(const char* event)
{
    if (g_pZubSound != nullptr && g_pZubSound->GetNISRevMan() != nullptr) return g_pNISRevMgr;
    OSReport("%s: no cinematic rev manager, event ignored\n", event);
    return nullptr;
}

void RenderEvent(const ISimable& simable, VehicleRenderConn::EventID id)
{
    if (VehicleRenderConn* conn = VehicleRenderConn::Find(simable.GetWorldID())) conn->HandleEvent(id);
}

RUrTheZone* ZoneOf(const ISimable& simable)
{
    IPlayer* player = simable.GetPlayer();
    return player != nullptr ? RUrTheZone::Get(player->GetSettingsIndex()) : nullptr;
}

float PerfectShiftBonus()
{
    const Attrib::Gen::stylepoints style(Attrib::StringToKey("default"), 0);
    const auto* bonus = static_cast<const float*>(style.GetAttributePointer(kPerfectShiftBonusKey, 0));
    return bonus != nullptr ? *bonus : 0.0f;
}

}  // namespace

// ---- Shift and launch feedback --------------------------------------------------------------

void EPerfectShift::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    if (simable == nullptr || !simable->IsPlayer()) return;
    RenderEvent(*simable, VehicleRenderConn::E_PERFECT_SHIFT);
    if (GRacerInfo* racer = RacerOf(simable)) ++racer->mNumPerfectShifts;
    PlayerFlasher(*simable, kTextPerfectShift);
    if (RUrTheZone* zone = ZoneOf(*simable)) zone->AddStylePoints(RUrTheZone::kStylePerfectShift, PerfectShiftBonus());
}

void EMissShift::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    if (simable == nullptr || !simable->IsPlayer()) return;
    RenderEvent(*simable, VehicleRenderConn::E_MISS_SHIFT);
    PlayerFlasher(*simable, fbOverRev ? kTextOverRev : kTextMissShift);
}

void EPerfectLaunch::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(simable);
    if (vehicle == nullptr || !simable->IsPlayer() || vehicle->GetArcadeStatus().mIsDoingSpinOut) return;
    RenderEvent(*simable, VehicleRenderConn::E_PERFECT_LAUNCH);
    PlayerFlasher(*simable, kTextPerfectLaunch);
    if (g_pZubSound != nullptr) g_pZubSound->PlayUISoundFX(UISND_COMMON_PERFECT_LAUNCH);
    if (RUrTheZone* zone = ZoneOf(*simable)) zone->StyleCompleted(RUrTheZone::kStylePerfectStart, 1.0f);
}

void EMissedLaunch::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    if (UCOM::QueryInterface<IVehicle>(simable) == nullptr || !simable->IsPlayer()) return;
    PlayerFlasher(*simable, kTextMissedLaunch);
}

void EPlayerShift::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    if (simable == nullptr || !simable->IsPlayer() || fTo == G_NEUTRAL) return;
    RenderEvent(*simable, fTo > fFrom ? VehicleRenderConn::E_UPSHIFT : VehicleRenderConn::E_DOWNSHIFT);
}

void EPlayerAirborne::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    if (simable != nullptr && simable->IsPlayer()) CameraAI::MaybeDoJumpCam(simable);
}

void EPlayerTriggeredNOS::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    if (simable == nullptr || simable->GetPlayer() == nullptr) return;
    IEngine* engine = UCOM::QueryInterface<IEngine>(simable);
    if (engine == nullptr || !engine->HasNOS() || engine->GetNOSCapacity() > 0.0f) return;
    if (Zub_CarState* state = Zub_CarState::Find(simable->GetWorldID())) state->mNosEmptyFlag = true;
}

// ---- Hand-over between player and AI ---------------------------------------------------------

void EBecomeAiCar::OnPerform()
{
    if (Sim::GetUserMode() != Sim::USER_SINGLE) return;
    ISimable* car = FirstPlayerCar();
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(car);
    IHumanAI* human = UCOM::QueryInterface<IHumanAI>(car);
    IRBVehicle* body = UCOM::QueryInterface<IRBVehicle>(car);
    if (vehicle == nullptr || human == nullptr || body == nullptr || human->GetAiControl()) return;
    human->SetAiControl(true);
    if (IVehicleAI* ai = vehicle->GetAIVehiclePtr()) ai->ResetDriveToNav(static_cast<eLaneSelection>(1));
    if (fDisableObjectCollisions != 0) body->EnableObjectCollisions(false);
}

void EBecomePlayerCar::OnPerform()
{
    if (Sim::GetUserMode() != Sim::USER_SINGLE) return;
    // A direct start whose player car the AI drives from the first frame
    // keeps it so: a scene's end hands back only a car the player drove.
    if (SkipFE != 0 && SkipFEAIControlPlayerCar) return;
    ISimable* car = FirstPlayerCar();
    IHumanAI* human = UCOM::QueryInterface<IHumanAI>(car);
    IRBVehicle* body = UCOM::QueryInterface<IRBVehicle>(car);
    if (human == nullptr || body == nullptr || !human->GetAiControl()) return;
    human->SetAiControl(false);
    if (!body->AreObjectCollisionsEnabled()) body->EnableObjectCollisions(true);
    body->SetInvulnerability(INVULNERABLE_FROM_CONTROL_SWITCH, 1.0f);
}

void EEnableAIPhysics::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(simable);
    if (vehicle == nullptr) return;
    const UCrc32 suspension(BEHAVIOR_MECHANIC_SUSPENSION.GetHash32());
    if (fEnable != 0)
        vehicle->SetBehaviorOverride(suspension, UCrc32(stringhash32("SuspensionSimple")));
    else
        vehicle->RemoveBehaviorOverride(suspension);
    vehicle->CommitBehaviorOverrides();
    if (ISuspension* body = UCOM::QueryInterface<ISuspension>(simable)) body->MatchSpeed(fSpeed);
    if (IEngine* engine = UCOM::QueryInterface<IEngine>(simable)) engine->MatchSpeed(fSpeed);
}

// ---- Pursuit control ------------------------------------------------------------------------

void EBecomePursuitCar::OnPerform()
{
    IPursuitAI* pursuit = UCOM::QueryInterface<IPursuitAI>(ISimable::FindInstance(fhSimable));
    if (pursuit == nullptr) return;
    pursuit->EndPursuit();
    pursuit->StartPursuit(nullptr, FirstPlayerCar(), FORMATION_INVALID);
}

void EDisablePursuitVehicle::OnPerform()
{
    if (IPursuitAI* pursuit = UCOM::QueryInterface<IPursuitAI>(ISimable::FindInstance(fhSimable))) pursuit->StartRoadBlock();
}

void EBreakerStopCops::OnPerform()
{
    const UMath::Vector3 position{fPosition.x, fPosition.y, fPosition.z};
    MBreakerStopCops(fhSimable, position, fDuration, fEventRadius, fOffset).Enqueue(EventSys::Hash32("AICopManager"), 0);
    ISimable* player = FirstPlayerCar();
    MNotifyHitSmackable(nullptr, player != nullptr ? player->GetOwnerHandle() : nullptr, 3000)
        .Enqueue(EventSys::Hash32("Gameplay"), 0);
}

void ESetCopAutoSpawnMode::OnPerform()
{
    MSetCopAutoSpawnMode(fAutoSpawn != 0).Send(EventSys::Hash32("AICopManager"));
}

// ---- Forced stops and forces ----------------------------------------------------------------

void EForceCarStop::OnPerform()
{
    if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(ISimable::FindInstance(fhSimable)))
        vehicle->ForceStopOn(fStopInstantly != 0 ? 3 : 1);
}

void EEndCarStop::OnPerform()
{
    if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(ISimable::FindInstance(fhSimable))) vehicle->ForceStopOff(3);
}

void EAccelerate::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
    if (body == nullptr) return;
    UMath::Vector3 a{fAccelerationX, fAccelerationY, fAccelerationZ};
    if (fLocalToObject != 0) {
        body->ConvertLocalToWorld(a, false);
    } else if (fLocalToTrigger != 0 && fTrigger != nullptr) {
        UMath::Matrix4 m;
        fTrigger->MakeMatrix(m, false, false);
        const UMath::Vector3 local = a;
        VU0_MATRIX3x4_vect3mult(local, m, a);
    }
    const float mass = body->GetMass();
    body->ResolveForce(UMath::Vector3{a.x * mass, a.y * mass, a.z * mass});
}

// ---- Cinematic revving ----------------------------------------------------------------------

// Data and scripts may fire these without a cinematic rev manager: they warn
// and are ignored instead of halting.
void EBurnTires::OnPerform() { RevManager("EBurnTires"); }

void EPlayRevvingFile::OnPerform()
{
    if (NIS_RevManager* revs = RevManager("EPlayRevvingFile")) revs->LoadRevvingFile(fRevFileName, fCarId);
}
