// The car audio behaviours: the connection's life and the service packet.
#include "vehicle/SoundCar.h"

#include <algorithm>
#include <cmath>

#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "gameplay/GArcadeStatus.h"
#include "physics/PhysicsTypes.h"
#include "physics/VehicleClass.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/IDamageableVehicle.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IEngineDamage.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/INISCarControl.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISpikeable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "vehicle/VehicleCommon.h"

namespace {

// Connects a car to the audio side and fills a packet with its state whenever the service asks.
// The SoundCar constructor collects the owner's interfaces and opens the service with a context
// chosen by the derived class. After that, the outer OnService checks the request and hands the
// packet to the virtual one, where the base fills the common fields and the traffic, cop and racer
// classes add their own. The interface pointers are cached and refreshed in OnBehaviorChange, and
// a null one leaves its part of the packet untouched.
constexpr unsigned int kCarSoundServiceKey = 0xa3f44e2e;
using VehicleCommon::kTwoPi;
constexpr VehicleFX::ID kLightCops = static_cast<VehicleFX::ID>(0x7000);
constexpr int kConnStatusReady = 1;  // the audio side has accepted the connection

// Gives null both for a missing owner and for an owner without the interface, and the callers rely
// on that.
IVehicle* OwnerVehicle(const BehaviorParams& bp)
{
    IVehicle* vehicle = nullptr;
    if (bp.fowner != nullptr) static_cast<ISimable*>(bp.fowner)->QueryInterface(&vehicle);
    return vehicle;
}

using VehicleCommon::QueryOwner;

// A null vehicle is treated as plain traffic.
Sound::Context TrafficContext(const IVehicle* vehicle)
{
    if (vehicle != nullptr && vehicle->GetVehicleClass() == VehicleClass::TRACTOR) return Sound::CONTEXT_TRACTOR;
    if (vehicle != nullptr && vehicle->GetVehicleClass() == VehicleClass::TRAILER) return Sound::CONTEXT_TRAILER;
    return Sound::CONTEXT_TRAFFIC;
}

// A racer is heard as the player's car while a human drives it; the car is
// opened so, and told again at every service.
Sound::Context RacerContext(const IVehicle* vehicle)
{
    return vehicle != nullptr && vehicle->GetDriverClass() == DRIVER_HUMAN ? Sound::CONTEXT_PLAYER
                                                                            : Sound::CONTEXT_AIRACER;
}

// The slip heard above the tyre's tolerance; while staging the slip's size counts.
float AudibleSlip(const ISuspension& suspension, unsigned int wheel, bool staging)
{
    // With a tolerated slip of 5 the tolerance is 1. A slip of 3 is then heard as 2 and one of -3
    // as -2, but while staging -3 gives 2. A slip of 0.5 gives 0.
    const float tolerance = 0.2f * suspension.GetToleratedSlip(wheel);
    if (staging) {
        const float s = std::fabs(suspension.GetWheelSlip(wheel, true));
        return s > tolerance ? s - tolerance : 0.0f;
    }
    const float s = suspension.GetWheelSlip(wheel, false);
    if (s > tolerance) return s - tolerance;
    if (s < -tolerance) return s + tolerance;
    return 0.0f;
}

// The packet's wheel for a car wheel: the rear pair swaps.
Sound::WheelConfig PacketWheel(unsigned int wheel)
{
    switch (wheel) {
        case 0: return Sound::Zub4WD_FL;
        case 1: return Sound::Zub4WD_FR;
        case 2: return Sound::Zub4WD_RL;
        // Any index from 3 up shares this entry.
        default: return Sound::Zub4WD_RR;
    }
}

}  // namespace

// The context comes in as an argument because the service is opened in this constructor, before
// the derived part of the object exists.
SoundCar::SoundCar(const BehaviorParams& bp, Sound::Context context)
    : VehicleBehavior(bp, 2),
      ICarAudio(InterfaceHost(bp, this)),
      IAudible(InterfaceHost(bp, this)),
      mSoundService(nullptr),
      mEngine(nullptr),
      mInput(nullptr),
      mTransmission(nullptr),
      mSuspension(nullptr),
      mAI(nullptr),
      mHumanAI(nullptr),
      mSoundRPM(0.0f),
      mIdle(0.0f),
      mRedline(0.0f),
      mMaxRPM(0.0f),
      mNIS(nullptr),
      mContext(context)
{
    ISimable* owner = GetIOwner();
    QueryOwner(owner, &mEngine);
    if (mEngine != nullptr) ReadEngine();
    QueryOwner(owner, &mInput);
    QueryOwner(owner, &mTransmission);
    QueryOwner(owner, &mSuspension);
    QueryOwner(owner, &mAI);
    QueryOwner(owner, &mHumanAI);
    QueryOwner(owner, &mNIS);

    IVehicle* vehicle = GetVehicle();
    // A missing owner or vehicle is replaced by null, zero or false, so the service is opened even
    // then.
    SoundConn::Pkt_Car_Open open(owner != nullptr ? owner->GetAttributes().GetConstCollection() : nullptr,
                                 owner != nullptr ? owner->GetWorldID() : 0u, context,
                                 vehicle != nullptr && vehicle->IsSpooled(), vehicle != nullptr && vehicle->IsLowRez(),
                                 owner != nullptr ? owner->GetInstanceHandle() : nullptr);
    mSoundService = OpenService(UCrc32(kCarSoundServiceKey), &open);
}

SoundCar::~SoundCar()
{
    if (mSoundService != nullptr) CloseService(mSoundService);
}

// Needs a non-null mEngine, which both callers test first. It does not read mMaxRPM.
void SoundCar::ReadEngine()
{
    mSoundRPM = mEngine->GetAudioRPM();
    mIdle = mEngine->GetMinRPM();
    mRedline = mEngine->GetRedline();
}

bool SoundCar::IsAudible() const
{
    // The cast is there because CheckService cannot be called on a const object.
    return const_cast<SoundCar*>(this)->CheckService(mSoundService) == kConnStatusReady;
}

void SoundCar::OnBehaviorChange(const UCrc32& mechanic)
{
    if (QueryBehavior(mechanic, &mEngine) && mEngine != nullptr) {
        // A new engine brings new limits, and the old ones would put the RPM figures on the wrong
        // scale.
        ReadEngine();
        mMaxRPM = mEngine->GetMaxRPM();
    }
    QueryBehavior(mechanic, &mTransmission);
    QueryBehavior(mechanic, &mInput);
    QueryBehavior(mechanic, &mSuspension);
    QueryBehavior(mechanic, &mNIS);
    QueryBehavior(mechanic, &mAI);
    QueryBehavior(mechanic, &mHumanAI);
}

bool SoundCar::OnService(HSIMSERVICE service, Sim::Packet* packet)
{
    // No car is heard while a scripted scene runs.
    if (INIS::mInstance != nullptr) return false;
    // The null test matters when the service was not opened: mSoundService is then null, and a
    // null handle would match it.
    if (service != mSoundService || service == nullptr || IsPaused()) return false;
    OnService(*static_cast<SoundConn::Pkt_Car_Service*>(packet));
    return true;
}

void SoundCar::OnService(SoundConn::Pkt_Car_Service& svc)
{
    // Copied first, so a derived class that changes mContext has to do so before calling this
    // method.
    svc.mContext = mContext;
    IVehicle* vehicle = GetVehicle();
    const bool staging = vehicle != nullptr && vehicle->IsStaging();

    if (mEngine != nullptr && mTransmission != nullptr) {
        // The constructor leaves this at zero, so the limit is fetched at the first service that
        // needs it.
        if (mMaxRPM == 0.0f) mMaxRPM = mEngine->GetMaxRPM();
        // A manual gearbox lets the engine be heard up to its limit.
        const float upper = mInput != nullptr && !mInput->IsAutomaticShift() ? mMaxRPM : mRedline;
        // Turns the audio side's fraction back into revs: with idle 1000, upper 7000 and a
        // fraction of 0.5, the result is 4000.
        mSoundRPM = mIdle + (upper - mIdle) * svc.mAudibleRPMPct;
        // Uses the same idle and upper limits as the line above, so both figures stay on one
        // scale.
        svc.mRPMPercent = UMath::Ramp(mEngine->GetAudioRPM(), mIdle, upper);
        // During this AI goal the packet reports NOS as off even if the engine has it engaged. The
        // capacity is still passed on.
        const bool suppressnos = mAI != nullptr && mAI->GetGoalName() == UCrc32("AIGoalTougeRace");
        svc.mNOSFlag = !suppressnos && mEngine->IsNOSEngaged();
        svc.mNOSCapacity = mEngine->GetNOSCapacity();
        svc.mGear = mTransmission->GetGear();
        svc.mLoad = 100.0f * mEngine->GetAudioLoad();
        svc.mIsStaging = staging ? 1 : 0;
        svc.mStagingSucces = mEngine->GetStagingRPMRange();
        svc.mIsPowersliding = mSuspension != nullptr && mSuspension->IsPowersliding();
    }

    if (mInput != nullptr) {
        svc.mThrottlePercent = std::clamp(mInput->GetControlGas(), 0.0f, 1.0f);
        svc.mBrakePercent = std::clamp(mInput->GetControlBrake(), 0.0f, 1.0f);
        // The handbrake is sent as on or off, so a control value of 0.2 already gives 1.
        svc.mEBrakePercent = mInput->GetControlHandBrake() != 0.0f ? 1.0f : 0.0f;
        svc.mSteering = std::clamp(mInput->GetControlSteering(), -1.0f, 1.0f);
        const DriverClass driver = vehicle != nullptr ? vehicle->GetDriverClass() : DRIVER_NONE;
        // The order decides: mNIS comes before a remote driver, and a remote driver before the
        // local human. A human's car under AI control falls through to the last case, the only one
        // that sets the desired speed.
        if (mNIS != nullptr) {
            svc.mControlSource = CONTROL_NIS;
        } else if (driver == DRIVER_REMOTE || driver == DRIVER_REMOTE_RACER) {
            svc.mControlSource = CONTROL_ONLINE;
        } else if (mHumanAI != nullptr && !mHumanAI->GetAiControl()) {
            svc.mControlSource = CONTROL_HUMAN;
        } else if (mAI != nullptr) {
            svc.mControlSource = CONTROL_AI;
            svc.mDesiredSpeed = mAI->GetDriveSpeed();
        }
    }

    if (vehicle != nullptr) {
        svc.mHealth = vehicle->GetArcadeStatus().GetVehicleDamage()->GetHitpoints();
        // Scales a fraction of a full turn to radians, so 0.25 becomes about 1.57.
        svc.mSlipAngle = kTwoPi * vehicle->GetSlipAngle();
    }

    if (mSuspension == nullptr) return;
    for (unsigned int i = 0; i < mSuspension->GetNumWheels(); ++i) {
        // From here on, idx addresses the packet's arrays and i the car's own wheels. The two must
        // not be mixed.
        const Sound::WheelConfig idx = PacketWheel(i);
        svc.SetWheelTerrain(idx, mSuspension->GetWheelRoadSurface(i, true), mSuspension->IsWheelOnGround(i));
        svc.mTractionPct[idx] = mSuspension->GetWheelTraction(i);
        svc.mOversteer = mSuspension->CalculateOversteerFactor();
        svc.mUndersteer = mSuspension->CalculateUndersteerFactor();
        svc.SetWheelSlip(idx, AudibleSlip(*mSuspension, i, staging), mSuspension->GetWheelSkid(i, false));
        svc.mWheelLoad[idx] = mSuspension->GetWheelLoad(i);
        svc.mWheelZforce[idx] = mSuspension->GetCompression(i);
        // Lets a derived class add its own data for this wheel without repeating the loop.
        OnServiceTire(svc, i, idx);
    }
}

// ---- traffic

Behavior* SoundTraffic::Construct(const BehaviorParams& bp)
{
    // Returning null refuses to make the behaviour for an owner that is not a vehicle.
    if (OwnerVehicle(bp) == nullptr) return nullptr;
    return new (kMemCategory_Physics, "SoundTraffic", 0) SoundTraffic(bp);
}

Behavior::Prototype gSoundTrafficPrototype VEHICLE_BEHAVIOR_ROW(29)(UCrc32("SoundTraffic"), SoundTraffic::Construct);

SoundTraffic::SoundTraffic(const BehaviorParams& bp)
    : SoundCar(bp, TrafficContext(OwnerVehicle(bp))), mTrailer(0)
{
    LocateTrailer();
}

// Stores the trailer's world ID, not a pointer. It is set to 0 first, so each early exit means no
// trailer.
void SoundTraffic::LocateTrailer()
{
    mTrailer = 0;
    IArticulatedVehicle* articulated = nullptr;
    QueryOwner(GetIOwner(), &articulated);
    if (articulated == nullptr) return;
    IVehicle* trailer = articulated->GetTrailer();
    if (trailer != nullptr && trailer->GetSimable() != nullptr) mTrailer = trailer->GetSimable()->GetWorldID();
}

void SoundTraffic::OnBehaviorChange(const UCrc32& mechanic)
{
    SoundCar::OnBehaviorChange(mechanic);
    // The trailer is looked up again only when the rigid body changes; other mechanics leave the
    // ID alone.
    if (mechanic == UCrc32(BEHAVIOR_MECHANIC_RIGIDBODY)) LocateTrailer();
}

void SoundTraffic::OnService(SoundConn::Pkt_Car_Service& svc)
{
    // The base fills the common fields first, then the trailer is added.
    SoundCar::OnService(svc);
    svc.mTrailer = mTrailer;
}

// ---- police

Behavior* SoundCop::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "SoundCop", 0) SoundCop(bp);
}

Behavior::Prototype gSoundCopPrototype VEHICLE_BEHAVIOR_ROW(30)(UCrc32("SoundCop"), SoundCop::Construct);

SoundCop::SoundCop(const BehaviorParams& bp)
    : SoundCar(bp, Sound::CONTEXT_COP), mPursuitAI(nullptr), mVehicleDamage(nullptr)
{
    // These two exist only in the derived class, so they are queried after the base constructor
    // has opened the service.
    QueryOwner(GetIOwner(), &mPursuitAI);
    QueryOwner(GetIOwner(), &mVehicleDamage);
}

void SoundCop::OnBehaviorChange(const UCrc32& mechanic)
{
    SoundCar::OnBehaviorChange(mechanic);
    QueryBehavior(mechanic, &mPursuitAI);
    QueryBehavior(mechanic, &mVehicleDamage);
}

void SoundCop::OnService(SoundConn::Pkt_Car_Service& svc)
{
    SoundCar::OnService(svc);
    if (mPursuitAI != nullptr) {
        svc.mSirenState = static_cast<SirenState>(mPursuitAI->GetSirenState());
        // Only raises the flag; outside a formation the packet keeps the value it came with.
        if (mPursuitAI->GetInFormation()) svc.mHotPursuit = true;
        svc.mTimeSinceSeen = mPursuitAI->GetTimeSinceTargetSeen();
    }
    // Broken cop lights silence the siren whatever the pursuit asks.
    if (mVehicleDamage != nullptr && mVehicleDamage->IsLightDamaged(kLightCops)) svc.mSirenState = SIREN_DIE;
}

// ---- racers

Behavior* SoundRacer::Construct(const BehaviorParams& bp)
{
    if (OwnerVehicle(bp) == nullptr) return nullptr;
    return new (kMemCategory_Physics, "SoundRacer", 0) SoundRacer(bp);
}

Behavior::Prototype gSoundRacerPrototype VEHICLE_BEHAVIOR_ROW(31)(UCrc32("SoundRacer"), SoundRacer::Construct);

SoundRacer::SoundRacer(const BehaviorParams& bp)
    : SoundCar(bp, RacerContext(OwnerVehicle(bp))), mEngineDamage(nullptr), mSpikeDamage(nullptr), mHumanAI(nullptr)
{
    QueryOwner(GetIOwner(), &mEngineDamage);
    QueryOwner(GetIOwner(), &mSpikeDamage);
    QueryOwner(GetIOwner(), &mHumanAI);
}

void SoundRacer::OnBehaviorChange(const UCrc32& mechanic)
{
    SoundCar::OnBehaviorChange(mechanic);
    QueryBehavior(mechanic, &mEngineDamage);
    QueryBehavior(mechanic, &mSpikeDamage);
    QueryBehavior(mechanic, &mHumanAI);
}

void SoundRacer::OnService(SoundConn::Pkt_Car_Service& svc)
{
    // Has to run before the base call, which copies mContext into the packet. A change of driver
    // is thus heard in the same service.
    mContext = RacerContext(GetVehicle());
    SoundCar::OnService(svc);
    if (mHumanAI != nullptr) svc.mSirenState = static_cast<SirenState>(mHumanAI->GetSirenState());
    if (mEngineDamage != nullptr) {
        // The order matters: an engine both blown and sabotaged is first given 1 and then 2.
        if (mEngineDamage->IsBlown()) svc.mEngineBlown = 1;
        if (mEngineDamage->IsSabotaged()) svc.mEngineBlown = 2;  // sabotage wins
    }
}

void SoundRacer::OnServiceTire(SoundConn::Pkt_Car_Service& svc, unsigned int wheel, Sound::WheelConfig idx)
{
    // Damage is read by the car's wheel number and stored under the packet's index.
    if (mSpikeDamage != nullptr) svc.mBlownTires[idx] = static_cast<unsigned char>(mSpikeDamage->GetTireDamage(wheel));
}
