// The racing engine's construction, reset, queries and engine damage.
#include "vehicle/EngineRacer.h"

#include "cars/VehicleCustomizations.h"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "database/DALManager.h"
#include "events/generated/EventClasses.h"
#include "events/EventSys.h"
#include "physics/PhysicsInfo.h"
#include "physics/PhysicsObject.h"
#include "platform/input/KeyboardManager.h"
#include "sim/Sim.h"
#include "sound/PickupAudioEvent.h"
#include "sim/interfaces/ICheater.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/EngineDragster.h"
#include "vehicle/VehicleCommon.h"

// Builds the racing engine, sets its starting state, answers simple questions about it and handles
// its damage. The constructor reads the car's attributes, finds the neighbouring interfaces and
// then runs Reset, which later restarts use alone. Damage rests on two fields: mSabotage holds an
// end time and mBlown a flag, and Repair clears both. Torque queries go through the virtual
// GetEngineTorque, so a derived engine changes their results without overriding them.
bool gIsInfiniteNOS = false;
bool Tweak_InfiniteNOS = false;

namespace {

using VehicleCommon::kTwoPi;
constexpr unsigned int kNosWarpSpeed = 0xc9f0505f;  // "nos_warpspeed"

using VehicleCommon::QueryOwner;

// The developer's key: every player car's boost bars filled.
bool ChargeBoostForPlayers()
{
    for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_PLAYERS)) {
        ISimable* simable = vehicle->GetSimable();
        IEngine* engine = nullptr;
        // Interfaces are asked for on each key press, so a player without a simulated object or an
        // engine is simply passed over.
        if (simable != nullptr && simable->QueryInterface(&engine)) engine->ChargePowerslideNOS(1.0f);
    }
    return true;
}

}  // namespace

Behavior* EngineRacer::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "EngineRacer", 0) EngineRacer(bp);
}

Behavior::Prototype gEngineRacerPrototype VEHICLE_BEHAVIOR_ROW(21)(UCrc32("EngineRacer"), EngineRacer::Construct);

// The attribute blocks are bound to the owner in the initialiser list, because the body already
// reads them through Reset. The warp-speed block is the exception: it comes from a fixed key, so
// it does not depend on the car.
EngineRacer::EngineRacer(const BehaviorParams& bp)
    : VehicleBehavior(bp, 6),
      ITransmission(InterfaceHost(bp, this)),
      IEngine(InterfaceHost(bp, this)),
      IInductable(InterfaceHost(bp, this)),
      ITiptronic(InterfaceHost(bp, this)),
      IRaceEngine(InterfaceHost(bp, this)),
      IEngineDamage(InterfaceHost(bp, this)),
      mDriveTorque(0.0f),
      mGear(G_NEUTRAL),
      mGearShiftTimer(0.0f),
      mThrottle(0.0f),
      mSpool(0.0f),
      mPSI(0.0f),
      mInductionBoost(0.0f),
      mShiftUpRPM{},
      mShiftDownRPM{},
      mAngularVelocity(0.0f),
      mAngularAcceleration(0.0f),
      mTransmissionVelocity(0.0f),
      mNOSCapacity(0.0f),
      mPowerslideNOSCapacities{},
      mPowerslideNOSSwapping{},
      mPowerslideNOSDischargeMult(0.0f),
      mWarpSpeedNOSCapacity(0.0f),
      mInvisiblePowerslideNOSBoost(1.0f),
      mPowerslideNOSLockBarsDelay(0.0f),
      mNOSBoost(0.0f),
      mPowerslideNOSBoost(0.0f),
      mWarpSpeedNOSBoost(0.0f),
      mIsFillingNos(false),
      mNOSEngaged(0.0f),
      mPowerslideNOSEngaged{},
      mWarpSpeedNOSEngaged(0.0f),
      mClutchRPMDiff(0.0f),
      mNOSWeight(0.0f),
      mPowerslideNOSWeight(0.0f),
      mWarpSpeedNOSWeight(0.0f),
      mDraftingBonus(0.0f),
      mJustFinishedDrafting(false),
      mWasInPerfectLaunchRange(0),
      mEngineBraking(false),
      mSportShifting(0.0f),
      mAudioLoad(0.0f),
      mAudioAirTime(0.0f),
      mAudioRPM(0.0f),
      mAudioBurnoutTime(0.0f),
      mAudioLastAirTime(0.0f),
      mAudioAirStartRPM(0.0f),
      mAudioAirStartLoad(0.0f),
      mIInput(nullptr),
      mSuspension(nullptr),
      mTransmission(nullptr),
      mCheater(nullptr),
      mNOSInfo(GetIOwner(), 0),
      mPowerslideNOSInfo(GetIOwner(), 0),
      mWarpSpeedNOSInfo(kNosWarpSpeed, 0),
      mInductionInfo(GetIOwner(), 0),
      mEngineInfo(GetIOwner(), 0),
      mTranyInfo(GetIOwner(), 0),
      mTireInfo(GetIOwner(), 0),
      mRPM(0.0f),
      mShiftStatus(SHIFT_STATUS_NONE),
      mShiftPotential(SHIFT_POTENTIAL_NONE),
      mPeakTorque(0.0f),
      mPeakTorqueRPM(0.0f),
      mMaxHP(0.0f),
      mSabotage(0.0f),
      mpNitrousFillSnd(nullptr),
      mStagingRPMRange(0.0f),
      mUnlimitedNOS(false),
      mBlown(false)
{
    // Every car but a lone local cop out of an infinite-nitrous event gets the
    // top nitrous.
    int infinite = 0, localRacers = 0;
    DALManager::Get().GetInt(EngineDAL::kEventInfiniteNOS, infinite);
    DALManager::Get().GetInt(EngineDAL::kEventNumLocalRacers, localRacers);
    const IVehicle* vehicle = GetVehicle();
    const bool loneCop = vehicle != nullptr && vehicle->GetDriverClass() == DRIVER_COP;
    // A cop is left out only when both lookups agree: with infinite at 0 and one local racer it
    // keeps its own nitrous, with two racers it gets the top one. A car without a vehicle
    // interface does not count as a cop.
    if (!(infinite == 0 && localRacers <= 1 && loneCop)) EnsureHasNos();

    ISimable* owner = GetIOwner();
    QueryOwner(owner, &mIInput);
    QueryOwner(owner, &mSuspension);
    QueryOwner(owner, &mTransmission);
    QueryOwner(owner, &mCheater);
    // While this constructor runs, the call reaches EngineRacer::Reset even for a derived engine,
    // so derived classes must initialise their own fields.
    Reset();
    // Upgrade weights come with the car's customisation package; stock cars have none.
    mNOSWeight = mPowerslideNOSWeight = mWarpSpeedNOSWeight = 0.0f;
    // Only the plain nitrous part has its weight read; the other two weights stay at 0.
    if (const VehicleCustomizations* custom = vehicle != nullptr ? vehicle->GetCustomizations() : nullptr) {
        const Physics::Upgrades::Package package = custom->InstalledPhysics;
        mNOSWeight = package.Parts[Physics::Upgrades::PUT_NOS].GetWeight();
    }
    // Reset leaves the capacities alone, so the bars are emptied here, once. A later Reset keeps
    // the charge the driver has earned.
    for (int i = 0; i < kMaxBars; ++i) {
        mPowerslideNOSCapacities[i] = 0.0f;
        mPowerslideNOSEngaged[i] = 0.0f;
        mPowerslideNOSSwapping[i] = false;
    }
    CalcShiftPoints();
    // The callback is a free function that looks up the players when it runs, so it holds no
    // pointer to this engine.
    KeyboardManager::AddFunction(KeyboardManager::eKey_B, "Charge boost for players", ChargeBoostForPlayers,
                                 KeyboardManager::eKeyboardMode_Normal);
}

EngineRacer::~EngineRacer()
{
    // Gives back the engine's hold on the fill sound, if it has one.
    if (mpNitrousFillSnd != nullptr) mpNitrousFillSnd->Release();
}

void EngineRacer::EnsureHasNos()
{
    // The cast assigns only the attribute part of mNOSInfo and leaves the rest of the wrapper
    // untouched. The boost bars and the warp-speed nitrous keep their own data.
    static_cast<Attrib::Gen::nos&>(mNOSInfo) = Attrib::Gen::nos(Attrib::StringToKey("nos_top"), 0);
}

// Returns the moving parts to an idling car in first gear. It does not touch mBlown, mSabotage or
// the nitrous capacities: a blown engine stays blown until Repair.
void EngineRacer::Reset()
{
    mDriveTorque = 0.0f;
    // Turns idle from revolutions a minute into radians a second: 900 rpm becomes 900 * 6.283 /
    // 60, about 94.2. It must agree with mRPM, set from the same idle value below.
    mAngularVelocity = mEngineInfo.IDLE() * kTwoPi / 60.0f;
    mAngularAcceleration = 0.0f;
    mRPM = mEngineInfo.IDLE();
    mTransmissionVelocity = 0.0f;
    mClutch.Reset();
    mGearShiftTimer = mSpool = mPSI = mInductionBoost = 0.0f;
    mShiftStatus = SHIFT_STATUS_NONE;
    mShiftPotential = SHIFT_POTENTIAL_NONE;
    // Set directly, not through Shift, so a reset starts no shift timer and calls no OnGearChange.
    mGear = G_FIRST;
    mNOSEngaged = 0.0f;
    for (int i = 0; i < kMaxBars; ++i) {
        mPowerslideNOSEngaged[i] = 0.0f;
        mPowerslideNOSSwapping[i] = false;
    }
    mPowerslideNOSDischargeMult = mWarpSpeedNOSEngaged = mClutchRPMDiff = mThrottle = 0.0f;
    mNOSBoost = mPowerslideNOSBoost = 0.0f;
    mInvisiblePowerslideNOSBoost = 1.0f;
    mPowerslideNOSLockBarsDelay = mWarpSpeedNOSBoost = mDraftingBonus = 0.0f;
    mJustFinishedDrafting = false;
    mSportShifting = 0.0f;
    mWasInPerfectLaunchRange = 0;
    mTimeStagingStarted.Unset();
    mDragFirstGearHelpTimer.Unset();
    CalcShiftPoints();
}

// The cached interface pointers belong to other behaviours, so they must be looked up again when
// one of those is exchanged.
void EngineRacer::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIInput);
    QueryBehavior(mechanic, &mSuspension);
    QueryBehavior(mechanic, &mTransmission);
    QueryBehavior(mechanic, &mCheater);
}

const Attrib::Gen::pvehicle& EngineRacer::VehicleAttributes() const
{
    if (const IVehicle* vehicle = GetVehicle()) return vehicle->GetVehicleAttributes();
    // Without a vehicle interface the owner's own attributes are used. The cast is unchecked and
    // relies on them being of the pvehicle kind.
    return static_cast<const Attrib::Gen::pvehicle&>(GetOwner()->GetAttributes());
}

bool EngineRacer::IsDragStyle() const
{
    const IVehicle* vehicle = GetVehicle();
    return vehicle != nullptr && vehicle->GetDriverStyle() == STYLE_DRAG;
}

bool EngineRacer::IsPlayerCar() const
{
    const ISimable* owner = GetIOwner();
    return owner != nullptr && owner->IsPlayer();
}

// ---- queries --------------------------------------------------------------------------

float EngineRacer::GetMaxTractionForce() const
{
    // Force at the wheel rim is engine torque times both ratios over the radius. With 400 of
    // torque, ratios of 3 and 4 and a wheel 0.6 across, it is 400 * 12 / 0.3 = 16000. A zero
    // diameter gives 0 instead of a division by zero.
    const float radius = 0.5f * Physics::Info::WheelDiameter(mTireInfo, false);
    if (radius <= 0.0f) return 0.0f;
    return mTranyInfo.GEAR_RATIO(G_FIRST) * mTranyInfo.FINAL_GEAR() * GetEngineTorque(mPeakTorqueRPM) / radius;
}

float EngineRacer::GetHorsePower() const
{
    // The factor 0.7376 turns newton metres into pound-feet, and 5252 is the constant for
    // horsepower from pound-feet and rpm. At full throttle, 400 at 5252 rpm gives about 295; half
    // throttle gives half of that.
    return GetEngineTorque(mRPM) * mThrottle * 0.7376f * mRPM / 5252.0f;
}

float EngineRacer::GetMinHorsePower() const
{
    return Physics::Info::Torque(mEngineInfo, mEngineInfo.IDLE()) * mEngineInfo.IDLE() / 5252.0f;
}

bool EngineRacer::IsPressingGas() const { return mIInput != nullptr && mIInput->GetControlGas() > 0.0f; }

float EngineRacer::GetStagingMaxNitro() const { return mEngineInfo.STAGING_MAX_NITRO(); }
float EngineRacer::GetStagingNitroFillRate() const { return mEngineInfo.STAGING_NITRO_FILL_RATE(); }
float EngineRacer::GetStagingNitroEmptyRate() const { return mEngineInfo.STAGING_NITRO_EMPTY_RATE(); }
float EngineRacer::GetStagingGreenAreaSmokeDensity() const { return mEngineInfo.STAGING_GREEN_AREA_SMOKE_DENSITY(); }
float EngineRacer::OverRevStagingRumbleStrength() { return mEngineInfo.STAGING_RUMBLE_STRENGTH(); }

// ---- engine damage --------------------------------------------------------------------

void EngineRacer::Blow()
{
    // A second call does nothing, so EEngineBlown is sent once for each breakdown.
    if (mBlown) return;
    mSabotage = 0.0f;
    mBlown = true;
    new (EventSys::Event::Allocate(sizeof(EEngineBlown), 0)) EEngineBlown(GetOwner()->GetInstanceHandle());
}

void EngineRacer::Sabotage(float time)
{
    // Stores the moment of the end, not the length: 5 seconds asked for at time 120 store 125. A
    // running sabotage is not extended, and a blown engine or a time of about zero is ignored.
    if (mSabotage <= 0.0f && time > 1e-6f && !mBlown) mSabotage = time + Sim::GetTime();
}

void EngineRacer::Repair()
{
    mSabotage = 0.0f;
    mBlown = false;
}
