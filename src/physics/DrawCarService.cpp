// The car's render service packet: filled from the car while it is in view.
#include "physics/DrawCar.h"

#include <cmath>

#include "cars/VehicleFX.h"
#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GManager.h"
#include "main/TimeManager.h"
#include "physics/Articulation.h"
#include "physics/dynamics/DynamicsEntity.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IEngineDamage.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/INISCarControl.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISpikeable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WWorldPos.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
// The burnout display's slowest and fastest wheel spin.
constexpr float kMinBurnoutSpin = 0.0f;
constexpr float kMaxBurnoutSpin = 100.0f;
constexpr unsigned int kLightDamageZone = 1;
constexpr unsigned int kLightsBrokenLevel = 2;

// Packet tyre of each suspension wheel: the rear pair is crossed.
constexpr RenderConn::eTireIdx kTireOfWheel[4] = {RenderConn::TIRE_FL, RenderConn::TIRE_FR, RenderConn::TIRE_RL,
                                                  RenderConn::TIRE_RR};

// The null test comes first, so the race question is asked only once a game manager exists;
// without one the answer is false.
bool MultiplayerRace() { return GManagerBase::mObj != nullptr && GManager::IsSingleMultiplayerRace(); }

}  // namespace

// Runs in two stages. The view state and cull values are exchanged on every call, then a car that
// is out of view or has no vehicle stops there and leaves the rest of the packet untouched. Past
// that point mVehicle is known to be set, but the suspension, engine, NIS control and spike damage
// are each optional and tested where they are used. Per-wheel fields are left to ServiceWheel.
void DrawCar::OnService(RenderConn::Pkt_Car_Service& pkt)
{
    // Copied before the early return so that InView and DistanceToView also follow the car when it
    // leaves the view.
    mInView = pkt.mInView;
    mDistanceToView = pkt.mDistanceToView;
    if (mVehicle != nullptr) {
        pkt.mCullDistance = mVehicle->GetCullDistance();
        pkt.mPixels = mVehicle->GetCullPixelSize();
    }
    if (!mInView || mVehicle == nullptr) return;

    ISimable* owner = GetIOwner();
    if (IPlayer* player = owner->GetPlayer()) {
        pkt.mInChronovel = player->InChronovel();
        // Outside a multiplayer race the packet carries -1 instead of an index.
        pkt.mPlayerID = MultiplayerRace() ? player->GetSettingsIndex() : -1;
    }
    // Placed after the player block on purpose: for a roadblock cop this value replaces whatever
    // the player block wrote.
    if (mVehicle->GetDriverClass() == DRIVER_ROADBLOCKCOP)
        pkt.mPlayerID = MultiplayerRace() ? mVehicle->GetViewportFlags() : -1;

    const auto* entity = dynamic_cast<const Dynamics::IEntity*>(owner->GetRigidBody());
    // A car joined to another body gets no extra roll or pitch, even if its suspension reports
    // some. Otherwise one render motion value feeds both fields.
    if (entity != nullptr && Dynamics::Articulation::IsJoined(entity)) {
        pkt.mExtraBodyRoll = pkt.mExtraBodyPitch = 0.0f;
    } else if (mSuspension != nullptr) {
        pkt.mExtraBodyRoll = pkt.mExtraBodyPitch = mSuspension->GetRenderMotion();
    }

    const GVehicleDamage& damage = mVehicle->GetArcadeStatus().mVehicleDamage;
    pkt.mDamageInfo = damage.GetZoneDamage();
    pkt.mHealth = damage.GetHitpoints();

    // Breakage is all or nothing: level 2 or more in zone 1 breaks every light the loop visits,
    // while level 1 leaves them all working.
    const bool lightsBroken = pkt.mDamageInfo.Get(kLightDamageZone) >= kLightsBrokenLevel;
    // The map has no length; an entry with id 0 ends it. Entries without a marker are skipped, and
    // a broken light gets only its broken bit, not an on or off state.
    for (const VehicleFX::LightMap* light = VehicleFX::GetMaps(); light->id != 0; ++light) {
        if (light->marker == 0) continue;
        if (lightsBroken)
            pkt.mBrokenLights |= light->id;
        else
            pkt.SetLightState(light->id, mVehicle->IsGlareOn(static_cast<VehicleFX::ID>(light->id)));
    }

    const IVehicle* drafter = mVehicle->GetBeingDraftedBy();
    // Only a human drafter counts; being drafted by any other driver class gives 0.
    pkt.mDraftValue = drafter != nullptr && drafter->GetDriverClass() == DRIVER_HUMAN ? 1.0f : 0.0f;

    const bool staging = mVehicle->IsStaging();
    const float worldTime = TimeManager::WorldTimer.GetSeconds();
    if (mSuspension != nullptr) {
        if (staging) {
            // While staging, the steering shown is an average over world time; otherwise the raw
            // input goes straight through and nothing is recorded.
            mAverageWheelTurningForStaging.Record(mSuspension->GetSteeringInput(), worldTime);
            pkt.mSteeringInput = mAverageWheelTurningForStaging.fAverage;
        } else {
            pkt.mSteeringInput = mSuspension->GetSteeringInput();
        }
    }

    // Cleared only after mDraftValue has been read, so the drafter must be set again before the
    // next packet to be shown again. Moving this above the read would make the draft value 0 in
    // every packet.
    mVehicle->SetBeingDraftedBy(nullptr);
    for (const auto& part : mParts) pkt.HidePart(part.first);
    pkt.mTireSmoke = mVehicle->GetDriverClass() != DRIVER_TRAFFIC;

    UMath::Vector3 normal;
    owner->GetWPos().UNormal(&normal);
    // One normal, taken at the car's world position, serves every entry; heights, by contrast, are
    // set per wheel, with the fifth for the car itself.
    for (UMath::Vector3& n : pkt.mWorldNormals) n = normal;
    pkt.mWorldHeights[4] = owner->GetWPos().HeightAtPoint(owner->GetPosition());
    if (mSuspension != nullptr) {
        // A height of -1 stands for a wheel that is off the ground.
        for (unsigned int i = 0; i < 4; ++i)
            pkt.mWorldHeights[i] = mSuspension->IsWheelOnGround(i) ? mSuspension->GetWheelPos(i).y : -1.0f;
        pkt.mDistanceTraveled = mSuspension->GetDistanceTraveled();
        // Capped at four because kTireOfWheel has four entries and ServiceWheel indexes it
        // unchecked.
        const unsigned int wheels = mSuspension->GetNumWheels() < 4 ? mSuspension->GetNumWheels() : 4;
        for (unsigned int i = 0; i < wheels; ++i) ServiceWheel(pkt, i, staging, worldTime);
    }

    if (mNIS != nullptr) {
        pkt.mAnimatedCarPitch = mNIS->GetAnimPitch();
        pkt.mAnimatedCarRoll = mNIS->GetAnimRoll();
        pkt.mAnimatedCarShake = mNIS->GetAnimShake();
    }
    if (mEngine != nullptr && mEngine->DoWheelie()) pkt.mWheelieFactor = mVehicle->GetBoostLaunch(true);
}

// Works out one wheel's values in locals, lets the staging, NIS and driver-class cases override
// them in that order, then writes them to the packet. The order matters, since a later case
// replaces what an earlier one chose. Needs mSuspension and mVehicle set and a wheel index below
// 4; wheels 0 and 1 are the front pair.
void DrawCar::ServiceWheel(RenderConn::Pkt_Car_Service& pkt, unsigned int i, bool staging, float worldTime)
{
    const RenderConn::eTireIdx idx = kTireOfWheel[i];
    const bool rear = i >= 2;
    // The steer value is in turns: 0.1 becomes about 0.63 radians, and 0.75 would be 4.71 but is
    // held at pi.
    const float steer = UMath::Clamp(kTwoPi * mSuspension->GetWheelSteer(i), -kPi, kPi);
    // With compression 0.10, ride height 0.30 and radius 0.35 the packet gets 0.15.
    const float compression = mSuspension->GetCompression(i) - mSuspension->GetRideHeight(i) +
                              mSuspension->GetWheelRadius(i);

    const bool powersliding = mSuspension->IsPowersliding();
    const bool brakePowerslide = powersliding && mSuspension->IsDoingBrakePowerslide();
    // The spin average is shared by both rear wheels, so it is updated once per pass, at wheel 2,
    // before wheels 2 and 3 read it. Recording for both would enter each sample twice.
    if (i == 2) {
        if (powersliding) {
            float spin = 0.0f;
            // A brake powerslide, or a car without an engine, records zero spin rather than
            // skipping the sample.
            if (!brakePowerslide && mEngine != nullptr) {
                const IRigidBody* body = GetIOwner()->GetRigidBody();
                spin = mEngine->GuessWheelAngularSpeed(body != nullptr ? body->GetSpeed() : 0.0f,
                                                       mSuspension->GetPowerslideAngle());
            }
            mPowerslideAngWheelSpeed.Record(spin, worldTime);
        } else if (mSuspension->WasPowersliding()) {
            // Emptied when a powerslide has ended, so the next one does not start from the old
            // average.
            mPowerslideAngWheelSpeed.Reset(0.0f);
        }
    }
    float av;
    // In a powerslide the rear wheels show the averaged guess, or stand still under a brake
    // powerslide; the front wheels keep their real spin.
    if (rear && powersliding)
        av = brakePowerslide ? 0.0f : mPowerslideAngWheelSpeed.fAverage;
    else
        av = mSuspension->GetWheelAngularVelocity(static_cast<int>(i));

    const float radius = mSuspension->GetWheelRadius(i);
    const SimSurface& surface = mSuspension->GetWheelRoadSurface(i, true);
    const bool isOiled = mSuspension->IsDoingSpinout();
    float skid = 0.0f;
    float slip = 0.0f;
    bool onground = false;
    // An airborne wheel keeps zero skid and slip.
    if (mSuspension->IsWheelOnGround(i)) {
        skid = std::fabs(mSuspension->GetWheelSkid(i, true));
        const float wheelSlip = std::fabs(mSuspension->GetWheelSlip(i, true));
        const float tolerated = mSuspension->GetToleratedSlip(i);
        // Only slip beyond the tolerated amount is shown: 3.0 against a tolerance of 2.0 gives
        // 1.0, and 1.5 gives 0.
        slip = wheelSlip > tolerated ? wheelSlip - tolerated : 0.0f;
        onground = true;
    }
    if (!rear) pkt.SetSteering(idx, steer);
    pkt.mGoldenTires = mSuspension->HasGoldenTires();
    if (mSpikeDamage != nullptr && mSpikeDamage->GetTireDamage(i) == TIRE_DAMAGE_BLOWN) pkt.mBlowOuts |= 1 << idx;
    pkt.mBurnEffect[idx] = 0.0f;

    // The burnout display lasts through staging and for as long as staging gameplay time remains
    // afterwards. The front wheels are held still only during staging itself, but lose their slip
    // in both phases.
    if (mEngine != nullptr && (staging || mSuspension->GetStagingGameplayTime() > 0.0f)) {
        if (!rear) {
            if (staging) av = 0.0f;
            pkt.mBurnEffect[idx] = 0.0f;
            slip = 0.0f;
        } else {
            // Rear spin follows engine speed, not the road: a ramp result of 0.5 gives a spin of
            // 50, which a radius of 0.35 turns into a wheel speed of 17.5 below.
            av = kMinBurnoutSpin + (kMaxBurnoutSpin - kMinBurnoutSpin) *
                                       UMath::Ramp(mEngine->GetRPM(), mEngine->GetMinRPM(), mEngine->GetMaxRPM());
            pkt.mBurnEffect[idx] = 1.0f;
        }
    }
    // While an NIS instance exists, front spin is derived from the wheel's velocity, replacing the
    // zero that staging may have set. Velocity (3, 0, 4) has length 5, so radius 0.5 gives spin
    // 10; a zero radius gives 0 instead of a division by zero.
    if (INIS::mInstance != nullptr && mEngine != nullptr && !rear) {
        slip = 0.0f;
        const UMath::Vector3& v = mSuspension->GetWheelVelocity(i);
        av = radius > 0.0f ? std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) / radius : 0.0f;
    }
    // Cars without a human driver show no burn effect and no staging slip, though their rear
    // wheels still spin with the engine as set above.
    if (mVehicle->GetDriverClass() != DRIVER_HUMAN) {
        pkt.mBurnEffect[idx] = 0.0f;
        if (staging) slip = 0.0f;
    }

    pkt.mTireSlip[idx] = slip;
    pkt.mWheelSpeed[idx] = av * radius;
    pkt.mCompressions[idx] = compression;
    pkt.mTireSkid[idx] = skid;
    pkt.SetWheelOnGround(idx, onground);
    pkt.mSurfaces[idx] = surface;
    pkt.mOilSlickVictim = isOiled;

    const int damageLevel = mVehicle->GetArcadeStatus().mVehicleDamage.GetDamageClass();
    // A damage class out of range is reported and leaves mDamageLevel as it was; the wheel's own
    // fields are already written by then.
    if (damageLevel < 0 || damageLevel > eDamageClass_High) {
        bWarningFail("(damageLevel >= 0) && (damageLevel < eDamageClass_Num)", "DrawCar", __LINE__);
        return;
    }
    pkt.mDamageLevel = damageLevel;
}

// ---- Performance and race cars --------------------------------------------------------

DrawPerformanceCar::DrawPerformanceCar(const BehaviorParams& bp, CarRenderUsage usage)
    : DrawCar(bp, usage), mTransmission(nullptr), mPerformanceEngine(nullptr)
{
    RefreshPerformance();
}

// Both pointers are cleared first, so an interface the owner lacks, or a missing owner, leaves
// null, which OnService tests for.
void DrawPerformanceCar::RefreshPerformance()
{
    mTransmission = nullptr;
    mPerformanceEngine = nullptr;
    if (ISimable* owner = GetIOwner()) {
        owner->QueryInterface(&mTransmission);
        owner->QueryInterface(&mPerformanceEngine);
    }
}

// Looks up this class's own pointers again for the changed mechanic, then passes the change on so
// that DrawCar can update its own.
void DrawPerformanceCar::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mTransmission);
    QueryBehavior(mechanic, &mPerformanceEngine);
    DrawCar::OnBehaviorChange(mechanic);
}

void DrawPerformanceCar::OnService(RenderConn::Pkt_Car_Service& pkt)
{
    // The base goes first: it fills the common fields, and the additions below apply only to a car
    // in view that has vehicle, engine and transmission.
    DrawCar::OnService(pkt);
    if (!pkt.mInView || mPerformanceEngine == nullptr || mTransmission == nullptr || mVehicle == nullptr) return;
    IEngine* engine = mPerformanceEngine;
    pkt.mGear = mTransmission->GetGear();
    pkt.mShift = mTransmission->GetShiftStatus();
    // Cops and cars whose AI goal is the touge race hide their nitrous: mNos is false and
    // mNosLevel 0 even while it is engaged. Capacity and the powerslide flag are still reported as
    // they are.
    bool suppressnos = mVehicle->GetDriverClass() == DRIVER_COP;
    if (IVehicleAI* ai = mVehicle->GetAIVehiclePtr())
        suppressnos = suppressnos || ai->GetGoalName().GetValue() == stringhash32("AIGoalTougeRace");
    pkt.mNos = !suppressnos && engine->IsNOSEngaged();
    pkt.mNosLevel = suppressnos ? 0 : engine->GetNumberOfPowerslideNOSEngaged();
    pkt.mNosCapacity = engine->GetPowerslideNOSCapacity();
    pkt.mPowerslideNos = engine->IsPowerslideNOSEngaged();
    pkt.mPressingGas = engine->IsPressingGas();
    pkt.mEngineSpeed = UMath::Ramp(engine->GetRPM(), engine->GetMinRPM(), engine->GetMaxRPM());
    pkt.mEnginePower = UMath::Ramp(engine->GetHorsePower(), engine->GetMinHorsePower(), engine->GetMaxHorsePower());
}

DrawRaceCar::DrawRaceCar(const BehaviorParams& bp, CarRenderUsage usage)
    : DrawPerformanceCar(bp, usage), mEngineDamage(nullptr)
{
    if (ISimable* owner = GetIOwner()) owner->QueryInterface(&mEngineDamage);
}

void DrawRaceCar::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mEngineDamage);
    DrawPerformanceCar::OnBehaviorChange(mechanic);
}

void DrawRaceCar::OnService(RenderConn::Pkt_Car_Service& pkt)
{
    DrawPerformanceCar::OnService(pkt);
    // Without an engine damage interface mEngineBlown keeps the value the packet came with.
    if (pkt.mInView && mEngineDamage != nullptr) pkt.mEngineBlown = mEngineDamage->IsBlown();
}
