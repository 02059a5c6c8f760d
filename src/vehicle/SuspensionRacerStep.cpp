// The player's car once a step: tuning, state, the staging launch, the drive
// and the wheels, then the base step; and what the car does when it hits.
#include <algorithm>
#include <cmath>

#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "devlink/MoskInterface.h"
#include "devlink/ScreenPrintf.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "sim/Sim.h"
#include "sound/AudioDebug.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/SuspensionRacer.h"
#include "vehicle/VehicleCommon.h"

namespace {

using VehicleCommon::kGameplayPort;
// Hits on AI cars count for damage and push-back at most this often (s).
constexpr float kObjectCollisionInterval = 2.0f;

ISimable* SimableOf(HSIMABLE handle) { return handle != nullptr ? ISimable::FindInstance(handle) : nullptr; }

}  // namespace

// Asks for the on-screen surface line even when the race status does not.
bool Tweak_ShowSplineInfo = false;

// The order matters: ComputeState fills mState, which the later calls read, and the tyres are
// cleared before anything adds torque to them. The base step runs last, once the forces are set.
// Without a rigid body nothing runs, timers included.
void SuspensionRacer::OnTaskSimulate(float dT)
{
    if (mRBComplex == nullptr || mRB == nullptr) return;
    IVehicle* vehicle = GetVehicle();
    const Physics::Tunings* tunings = vehicle != nullptr ? vehicle->GetTunings() : nullptr;
    const float ride_extra = tunings != nullptr ? tunings->Value[3] : 0.0f;
    SetCOG(0.0f, ride_extra);
    ComputeState(dT, mState);
    mSteering.CollisionTimer = std::max(0.0f, mSteering.CollisionTimer - dT);

    const float max_slip = ComputeMaxSlip(mState);
    const float lat_grip_scale = ComputeLateralGripScale(mState);
    const float traction_scale = ComputeTractionScale(mState);
    UpdateStaging(mState);
    // BeginFrame zeroes each tyre's forces and its drive and brake torque, so it has to come
    // before DoDriveForces and DoWheelForces; later it would wipe out their work.
    for (Tire* tire : mTires) tire->BeginFrame(max_slip, lat_grip_scale, traction_scale, 0.15f);

    DoAerodynamics(mState, 1.0f, 1.0f, mTires[0]->mLocalArm.z, mTires[2]->mLocalArm.z, tunings);
    DoLowSpeedAndUphillBoost(mState);
    DoGroundResistance(mState, GetWheelRoadSurface(0, false), GetWheelRoadSurface(1, false),
                       GetWheelRoadSurface(2, false), GetWheelRoadSurface(3, false));

    DoDriveForces(mState);
    DoWheelForces(mState);
    for (Tire* tire : mTires) tire->UpdateTime(dT);

    // Cleared only after the wheel forces, so a value written between steps is still there while
    // this step's forces are worked out.
    mSteering.WallNoseTurn = mSteering.WallSideTurn = 0.0f;
    DoJumpStabilizer(mState, GetWheelRoadSurface(0, true), GetWheelRoadSurface(1, true),
                     GetWheelRoadSurface(2, true), GetWheelRoadSurface(3, true));
    DoSleep(mState);
    ShowRoadSurfaces();

    Suspension::OnTaskSimulate(dT);
}

// Runs the launch as a small state machine: staging arms it, the first step after staging picks a
// missed or a good launch, and later steps count mStagingGameplayTime down. The one timer serves
// both the penalty and the launch boost, with mStagingFailed telling them apart.
void SuspensionRacer::UpdateStaging(const Suspension::State& state)
{
    // Repeated on every staging step, so staging again arms a fresh launch.
    if ((state.flags & State::IS_STAGING) != 0) {
        mDidStaging = true;
        mStagingGameplayStarted = false;
        return;
    }
    IVehicle* vehicle = GetVehicle();
    const float boostLaunch = vehicle != nullptr ? vehicle->GetBoostLaunch(false) : 0.0f;
    // Written as a negated comparison so that a NaN fails the check as well.
    if (!(boostLaunch >= 0.0f)) bAssertFail("boostLaunch >= 0.f", KORB_FILE, __LINE__);
    if (!(boostLaunch <= 1.0f)) bAssertFail("boostLaunch <= 1.f", KORB_FILE, __LINE__);
    if (!mDidStaging) return;
    if (mEngine == nullptr) {
        bAssertFail("mIEngine", KORB_FILE, __LINE__);
        return;
    }
    // Full grip is restored each step, and only a running penalty lowers it again below; without
    // this the last reduced value would stick.
    mTractionScale = 1.0f;

    const Attrib::Gen::warmup_launch launch(Attrib::StringToKey("default"), 0);
    const bool drag = state.driver_style == STYLE_DRAG;
    if (!mStagingGameplayStarted) {
        mStagingGameplayStarted = true;
        // The result is latched once, so later changes in the engine's answer do not alter a
        // launch under way.
        mStagingFailed = mEngine->GetMissedLaunch();
        if (mStagingFailed) {
            ISimable* owner = GetIOwner();
            new (EventSys::Event::Allocate(sizeof(EMissedLaunch), 0))
                EMissedLaunch(owner != nullptr ? owner->GetInstanceHandle() : nullptr);
            mStagingGameplayTime = launch.MISSED_LAUNCH_TIME();
        } else if (!drag) {
            mStagingGameplayTime = launch.LAUNCH_BOOST_TIME();
            mEngine->SetInvisiblePowerslideNOSBoost(launch.LAUNCH_BOOST());
        }
    } else if (mStagingGameplayTime > 0.0f) {
        // The clamp lands on exactly zero, which makes the equality test below reliable. As this
        // branch needs time left, the boost is set back to 1 just once.
        mStagingGameplayTime = std::max(0.0f, mStagingGameplayTime - state.time);
        if (mStagingGameplayTime == 0.0f && !mStagingFailed && !drag) mEngine->SetInvisiblePowerslideNOSBoost(1.0f);
    }

    // A missed launch starts without grip, which builds up over the penalty
    // time; nitrous shortens the penalty to its first part.
    const float penalty = launch.MISSED_LAUNCH_TIME();
    if (mStagingFailed && mStagingGameplayTime > 0.0f && penalty > 0.0f) {
        const bool boosting = mEngine->GetNOSBoost() > 1.0f || mEngine->GetPowerslideNOSBoost() > 1.0f;
        const float elapsed = penalty - mStagingGameplayTime;
        // With a penalty of 2 s and 1.5 s left, grip is 1 - 1.5 / 2 = 0.25. Under nitrous, once
        // the boost time has elapsed, this is skipped and the full grip set above stands.
        if (!boosting || elapsed < launch.MISSED_LAUNCH_BOOST_TIME())
            mTractionScale = std::clamp(1.0f - mStagingGameplayTime / penalty, 0.0f, 1.0f);
    }
}

void SuspensionRacer::OnCollision(const Sim::Collision::Info& info)
{
    const float now = Sim::GetTime();
    // Ground contact only stamps the time: no message, damage or steering cut follows.
    if (info.type == Sim::Collision::Info::GROUND) {
        mLastGroundCollision = now;
        return;
    }
    if (info.type != Sim::Collision::Info::OBJECT && info.type != Sim::Collision::Info::WORLD) return;

    ISimable* me = GetIOwner();
    const bool iAmA = me == nullptr || info.objA == me->GetInstanceHandle();
    const bool immobile = iAmA ? info.objAImmobile : info.objBImmobile;
    // An immobile car counts as having taken no impulse, so its steering is left alone.
    const float impulse = immobile ? 0.0f : (iAmA ? info.impulseA : info.impulseB);
    // A hard hit takes the steering away for a moment.
    if (impulse > 10.0f)
        mSteering.CollisionTimer = std::max(UMath::Ramp(impulse, 10.0f, 40.0f), mSteering.CollisionTimer);

    // Sent ahead of the interval check, so listeners also hear of object hits that the check then
    // drops.
    MNotifyCollision(static_cast<int>(info.type), info.objA, info.objB).Send(kGameplayPort);

    if (info.type == Sim::Collision::Info::OBJECT) {
        // Only the player's hit on an AI car starts the interval, but while it runs all object
        // hits stop here. After one at 10 s, the next to count must come later than 12 s.
        if (!(now - mLastObjectCollision > kObjectCollisionInterval)) return;
        ISimable* other = SimableOf(iAmA ? info.objB : info.objA);
        IVehicleAI* otherAI = nullptr;
        if (other != nullptr && other != me) other->QueryInterface(&otherAI);
        if (IsPlayerCar() && otherAI != nullptr) mLastObjectCollision = now;
        DoCollisionDamage(info);
        // Gives 0.075 s for each wheel on the ground: 0.3 s with all four down, none in the air.
        mCollisionUpVelDampTime = 0.3f * 0.25f * static_cast<float>(GetNumWheelsOnGround());
        return;
    }

    IVehicle* vehicle = GetVehicle();
    if (vehicle != nullptr) {
        vehicle->GetArcadeStatus().GetVehicleDamage()->DoEnvironmentalDamage(info.force, info.normal);
        const UMath::Vector3& arm = iAmA ? info.armA : info.armB;
        DoWallCollisionResponse(mState, arm, Handling::Diff(info.position, mRB->GetPosition()), info.force);
    }
    if (Mosk::MoskInterface::IsConnected() && Mosk::MoskInterface::GetTelemetryPlugin() != nullptr)
        Mosk::ZYLExtension::OnPlayerWorldCollision(info, me);
}

void SuspensionRacer::ShowRoadSurfaces()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    const bool asked = (race != nullptr && race->PrintSurfaceInfo) || Tweak_ShowSplineInfo;
    // The race and tweak switches work only with exactly one local player; the audio switch has no
    // such limit.
    if ((asked && IPlayer::Count(PLAYER_LOCAL) == 1) || zyl::Audio::AudioDebug::PrintRoadNoiseInfo()) {
        // The vault keeps no collection names at run time: each surface shows
        // as its collection key, the unknown surface by its name.
        char names[4][12];
        // The longest text, 0x and eight hex digits, takes 11 bytes with its terminator, so 12 are
        // enough.
        for (int i = 0; i < 4; ++i) {
            const SimSurface& surface = mTires[i]->mSurface;
            if (SimSurface::mUnknown != nullptr && surface == SimSurface(SimSurface::mUnknown))
                bSNPrintf(names[i], sizeof names[i], "%s", "unknown");
            else
                bSNPrintf(names[i], sizeof names[i], "0x%08x", surface.GetCollection());
        }
        ScreenPrintf(-300, -165, kScreenPrintfWhite, "Road surfaces: %s / %s / %s / %s", names[0], names[1], names[2],
                     names[3]);
    }
    // A wheel on a surface without a tag is reported to the developer tools.
    if (SimSurface::mUnknown == nullptr || !Mosk::MoskInterface::IsConnected()) return;
    const SimSurface unknown(SimSurface::mUnknown);
    bool untagged = false;
    for (const Tire* tire : mTires) untagged = untagged || tire->mSurface == unknown;
    if (!untagged) return;
    // Stays null outside a race, and the report is still sent.
    const char* eventId = race != nullptr && race->mRaceParms != nullptr ? race->mRaceParms->GetEventID() : nullptr;
    const UMath::Vector3& p = mRB->GetPosition();
    // Sent once a step at most, however many wheels are untagged, with the car's position rather
    // than the wheel's.
    Mosk::ZYLWiiTelemetry::UntaggedSurface("MissingTag", p.x, p.y, p.z, eventId);
}
