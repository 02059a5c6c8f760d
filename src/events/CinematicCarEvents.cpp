// The events that drive a car under cinematic control (burnouts, brakes,
// steering, body animation, lights, revs, detaching and reattaching) and
// the events that act on the cameras.
#include "events/VehicleEventSupport.h"

#include "anim/AnimCarStates.h"
#include "anim/AnimPlayer.h"
#include "anim/WorldAnims.h"
#include "camera/CameraAI.h"
#include "camera/CameraShake.h"
#include "camera/KIVManager.h"
#include "cars/CarServices.h"
#include "cars/VehicleRenderConn.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceStatus.h"
#include "render/RenderFrameServices.h"
#include "render/View.h"
#include "sim/interfaces/IDamageable.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/INISCarControl.h"
#include "sim/interfaces/INISCarEngine.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"

using namespace VehicleEvents;

namespace {

// Degrees to turns: the single-precision 1/360.
constexpr float kTurnsPerDegree = 0.0027777780f;
// Glare masks of the police lights and the head lights.
constexpr unsigned int kCopLightGlare = 0x7000u;
// The value 7 is bits 0 to 2 and 0x7000 is bits 12 to 14, so the two masks share no bit and either
// group can be switched without touching the other.
constexpr unsigned int kHeadLightGlare = 7u;

// Goes from the handle to the simable and asks that object for the interface T. The result is null
// when the object does not offer T, so each caller tests it before use and the event then does
// nothing.
template <typename T>
T* CarInterface(HSIMABLE handle)
{
    return UCOM::QueryInterface<T>(ISimable::FindInstance(handle));
}

// The mask may carry several bits at once; the cast passes them on as one id, so a single call
// switches the whole group.
void Glare(IVehicle& vehicle, unsigned int mask, bool on)
{
    if (on)
        vehicle.GlareOn(static_cast<VehicleFX::ID>(mask));
    else
        vehicle.GlareOff(static_cast<VehicleFX::ID>(mask));
}

// The camera events act only for one local player.
bool OnePlayer() { return IPlayer::GetList(PLAYER_ALL).size() <= 1 && IPlayer::First(PLAYER_LOCAL) != nullptr; }

}  // namespace

// ---- Car control ----------------------------------------------------------------------------

void ENISBrakelock::OnConstruct()
{
    if (auto* car = CarInterface<INISCarControl>(fhSimable)) car->SetBrakeLock(fFront != 0, fRear != 0);
}

void ENISBurnout::OnConstruct()
{
    if (auto* car = CarInterface<INISCarControl>(fhSimable)) car->SetBurnout(fSpeed);
}

void ENISConstraint::OnConstruct()
{
    // The angle goes over in degrees, unlike the steering angle below, which is scaled to turns
    // first.
    if (auto* car = CarInterface<INISCarControl>(fhSimable)) car->SetConstraintAngle(fDegrees);
}

void ENISSteering::OnConstruct()
{
    // The car takes steering in turns: 90 degrees times 1/360 gives about 0.25. The blend weight
    // is passed unchanged.
    if (auto* car = CarInterface<INISCarControl>(fhSimable)) car->SetSteering(fDegrees * kTurnsPerDegree, fBlendWeight);
}

void ENISCarPitch::OnConstruct()
{
    if (auto* car = CarInterface<INISCarControl>(fhSimable)) car->SetAnimPitch(fPitch, fTime);
}

void ENISCarRoll::OnConstruct()
{
    if (auto* car = CarInterface<INISCarControl>(fhSimable)) car->SetAnimRoll(fRoll, fTime);
}

void ENISCarShake::OnConstruct()
{
    if (auto* car = CarInterface<INISCarControl>(fhSimable)) car->SetAnimShake(fShake, fRate, fRamp, fTime);
}

void ENISCarFullyAnimated::OnConstruct()
{
    // Passed on as a number, not reduced to on or off like the other flags here, so values other
    // than 0 and 1 reach the car too.
    if (auto* car = CarInterface<INISCarControl>(fhSimable)) car->FullAnimationControl(static_cast<int>(fullControl));
}

void ENISCarDamage::OnConstruct()
{
    if (auto* car = CarInterface<IDamageable>(fhSimable)) car->Destroy();
}

void ENISCarDamageReset::OnConstruct()
{
    if (auto* car = CarInterface<IDamageable>(fhSimable)) car->ResetDamage();
}

void ENISLights::OnConstruct()
{
    IVehicle* vehicle = CarInterface<IVehicle>(fhSimable);
    if (vehicle == nullptr) return;
    // Both groups are written on each event. One that sets only fCopLights therefore also turns
    // the head lights off.
    Glare(*vehicle, kCopLightGlare, fCopLights != 0);
    Glare(*vehicle, kHeadLightGlare, fHeadLights != 0);
}

void ENISNeutralRev::OnConstruct()
{
    INISCarEngine* engine = CarInterface<INISCarEngine>(fhSimable);
    if (engine == nullptr) return;
    // Switching off sends zeros and ignores the event's own throttle and speed.
    if (fOn != 0)
        engine->SetNeutralRev(true, fThrottle, fSpeed);
    else
        engine->SetNeutralRev(false, 0.0f, 0.0f);
}

void ENISNitro::OnConstruct()
{
    if (auto* engine = CarInterface<INISCarEngine>(fhSimable)) engine->SetNitro(fOn != 0);
}

// Hands the car back from animation, then sets its starting gas and brake. The input interface is
// reached through the vehicle's AI object; without one the car is still released, but its controls
// stay as they were.
void ENISDetach::OnPerform()
{
    IVehicle* vehicle = CarInterface<IVehicle>(fhSimable);
    if (vehicle == nullptr) return;
    vehicle->SetAnimating(false);
    IInput* input = UCOM::QueryInterface<IInput>(vehicle->GetAIVehiclePtr());
    if (input == nullptr) return;
    input->SetControlGas(fThrottle);
    input->SetControlBrake(fBrake);
}

// The counterpart of ENISDetach: the car is marked as animated again and its animation state is
// reset. Damage is repaired only on request, and only if the vehicle offers IDamageable.
void ENISReattach::OnPerform()
{
    IVehicle* vehicle = CarInterface<IVehicle>(fhSimable);
    if (vehicle == nullptr) return;
    vehicle->SetAnimating(true);
    ResetCarAnimState(vehicle);
    if (fRepairDamage != 0)
        if (auto* damage = UCOM::QueryInterface<IDamageable>(vehicle)) damage->ResetDamage();
}

void ENISCarHidePart::OnPerform()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    // The render connection is keyed by world id, so the simable has to be found first. If either
    // lookup fails, the event is dropped.
    VehicleRenderConn* conn = simable != nullptr ? VehicleRenderConn::Find(simable->GetWorldID()) : nullptr;
    if (conn == nullptr) return;
    // A null part name is replaced by an empty one, so the slot lookup never receives a null
    // pointer.
    const auto part = static_cast<CAR_PART_ID>(GetCarSlotIDFromName(fcarPartName != nullptr ? fcarPartName : ""));
    if (fisHidden != 0)
        conn->HidePart(part);
    else
        conn->ShowPart(part);
}

// ---- Cameras --------------------------------------------------------------------------------

void ECameraKillKIV::OnPerform()
{
    INIS* nis = INIS::mInstance;
    // Outside a playing scene there is no camera control to take away, so the event is ignored.
    if (nis == nullptr || !nis->IsPlaying()) return;
    if (auto* scene = static_cast<CAnimScene*>(nis->GetAnimScene())) scene->mControllingCamera = false;
}

void ECameraPhotoFinish::OnPerform()
{
    // Acts only in a race of exactly two racers. The null test has to come before the racer count
    // is read.
    if (!OnePlayer() || GRaceStatus::fObj == nullptr || GRaceStatus::fObj->mRacerCount != 2) return;
    if (IVisualTreatment* look = IVisualTreatment::Get()) look->TriggerPulse(0.0f);
    if (g_pZubSound != nullptr) zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_PHOTOFINISH, "ECameraPhotoFinish");
}

void ECameraShake::OnPerform()
{
    if (!OnePlayer()) return;
    // A fixed shake: 0.2 on x, 0.3 on z and nothing on y. The event itself supplies no strength.
    bVector3 shake(0.2f, 0.0f, 0.3f);
    ForceCameraShake(0, &shake);
}

void ECinematicMoment::OnPerform()
{
    if (!OnePlayer()) return;
    // The group and track are chosen before the action is set, so the new camera action finds this
    // event's choice in place.
    TheKIVManager.SetGenericCameraToPlay(fGenericGroupName, static_cast<int>(fGenericTrackIndex));
    CameraAI::SetAction(EVIEW_PLAYER1, "CDActionKiv");
}

// The handle is forwarded as it is; whether it still names a car is not checked here.
void EKIVCarAttach::OnPerform() { MKIVCarAttach(fhSimable).Send(EventSys::Hash32("CameraMessagePort")); }
