// The car reset: remembering safe places, spotting a stuck car, and putting
// it back on the road.
#include "vehicle/ResetCar.h"

#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "cars/VehicleRenderConn.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RUrTheZone.h"
#include "physics/PhysicsTypes.h"
#include "sim/Sim.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IInputPlayer.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WCollisionMgr.h"
#include "world/WRoadNav.h"
#include "world/WRoadRecords.h"
#include "world/WWorldPos.h"

// Brings a stuck car back to a remembered place. Check runs from the behaviour's task: it updates
// the flip timer, lets a reset zone place the car at once, and otherwise records a cookie, counts
// down a pending reset or asks ShouldReset whether to start one. ResetVehicle only arms the reset
// and starts the despawn effect. When mIsResettingTimer runs out, ResetVehicleInternal picks the
// place and speed, and ResetTo moves the car. Automatic and manual resets share mCookies and
// mIsResetting, so one pending reset blocks another.
bool Tweak_DisableAutoReset = false;
float Tweak_CookieDist = 2.0f;
float kTweak_MinimumResetHeight = 2.0f;
float Tweak_TimeBeforeReset = 1.5f;
float Tweak_ResetCar_FlipTime = 4.0f;
// Compared with a dot product of directions, so 0.5 stands for a tilt of 60 degrees.
float Tweak_ResetCar_GroundDot = 0.5f;
float Tweak_ResetCar_UprightDot = 0.5f;
float Tweak_ResetInvulnerablitiyTime = 2.0f;
// Bounds the quick-repeat window in ResetVehicleInternal and also ends the count in Check, so both
// uses move together when it is changed.
float Tweak_ResetNoSpeedTimer = 3.5f;
float Tweak_ResetVehicleEffectsTime = 0.2f;
float Tweak_ResetCar_InitialSpeedMPH = 55.0f;
float Tweak_ResetCar_InitialSpeedMPHLow = 20.0f;

namespace {

constexpr float kMpsToMph = 2.23699f;
constexpr float kDegToRad = 0.017453f;

// Car effects, a higher one replacing a lower one still playing.
constexpr int kFXDespawn = 2;
constexpr int kFXRespawnStill = 3;
constexpr int kFXRespawnMoving = 9;
constexpr int kFXInvulnerable = 10;

float Distance(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Compares collection pointers, not contents. A null pointer counts as unknown, just like the two
// placeholder surfaces.
bool IsKnownSurface(const Attrib::Collection* surface)
{
    return surface != nullptr && surface != SimSurface::mNullSpec && surface != SimSurface::mUnknown;
}

}  // namespace

bVector2 ResetCar::TrackPoint(const UMath::Vector3& p) { return bVector2(p.z, -p.x); }

Behavior* ResetCar::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "ResetCar", 0) ResetCar(bp);
}

Behavior::Prototype gResetCarPrototype VEHICLE_BEHAVIOR_ROW(32)(UCrc32("ResetCar"), ResetCar::Construct);

ResetCar::ResetCar(const BehaviorParams& bp)
    : VehicleBehavior(bp, 1),
      IResetable(InterfaceHost(bp, this)),
      mFlippedOver(0.0f),
      mCollisionBody(nullptr),
      mSuspension(nullptr),
      mVehicleBody(nullptr),
      mCheckTask(nullptr),
      mResetTimer(0.0f),
      mInAirLowUpnessTime(0.0f),
      mIsResetting(false),
      mIsManualReset(false),
      mIsResettingTimer(0.0f),
      mLastTimeResetTimer(0.0f),
      mIsInvulnerableTimer(0.0f),
      mRespawnSpeedMph(0.0f)
{
    // The handle is kept because OnTask recognises its own task by it and the destructor removes
    // the task with it.
    mCheckTask = AddTask(4, 1.0f, 0.0f, Sim::TASK_FRAME_VARIABLE);
    Sim::ProfileTask(mCheckTask, "ResetCar");
    QueryInterfaces();
}

ResetCar::~ResetCar()
{
    RemoveTask(mCheckTask);
    // Lifts the protection a reset may have left on the body, since this behaviour will no longer
    // be there to follow it.
    if (mVehicleBody != nullptr) mVehicleBody->SetInvulnerability(INVULNERABLE_NONE, 0.0f);
}

// Caches the owner's interfaces. Any of them may be null, so the users test before calling. It
// runs again after every behaviour change, because a cached pointer could otherwise refer to a
// behaviour that has been replaced.
void ResetCar::QueryInterfaces()
{
    mCollisionBody = UCOM::QueryInterface<ICollisionBody>(GetIOwner());
    mSuspension = UCOM::QueryInterface<ISuspension>(GetIOwner());
    mVehicleBody = UCOM::QueryInterface<IRBVehicle>(GetIOwner());
}

bool ResetCar::OnTask(HSIMTASK task, float dT)
{
    if (task != mCheckTask) return false;
    if (!IsPaused()) Check(dT);
    return true;
}

void ResetCar::Reset()
{
    mCookies.Clear();
    mFlippedOver = 0.0f;
}

void ResetCar::OnBehaviorChange(const UCrc32&) { QueryInterfaces(); }

void ResetCar::SetResetPosition(const UMath::Vector3& position, const UMath::Vector3& direction)
{
    mCookies.Clear();
    // Flag 0 marks a place that was given, not driven over, so a reset uses it exactly as it
    // stands, without the search for a lane.
    mCookies.AddNew(ResetCookie{position, 0, direction, Sim::GetTime()});
}

void ResetCar::Check(float dT)
{
    // Must come before ShouldReset, which reads the flip time updated here.
    TrackState(dT);
    // When a zone has placed the car, the rest of this check is skipped, including the timers at
    // its end.
    if (CheckZone(TRACK_PATH_ZONE_RESET_TO_POINT)) return;

    if (CanRecord()) {
        UMath::Matrix4 transform;
        GetIOwner()->GetTransform(transform);
        // The height part is dropped before normalizing, so a car recorded on a slope still gets a
        // level heading.
        UMath::Vector3 forward{transform.v2.x, 0.0f, transform.v2.z};
        UMath::Normalize(forward);
        // Flag 1 lets the reset move this place onto a lane.
        mCookies.AddNew(ResetCookie{GetIOwner()->GetPosition(), 1, forward, Sim::GetTime()});
    } else if (mIsResetting) {
        mIsResettingTimer = UMath::Clamp(mIsResettingTimer - dT, 0.0f, 100.0f);
        if (mIsResettingTimer <= 0.0f) {
            // The flags are cleared only after this call, and whether or not it succeeds, so a
            // failed placement does not leave the car waiting for ever.
            ResetVehicleInternal(mIsManualReset, 0.0f);
            mIsResetting = false;
            mIsManualReset = false;
            mIsInvulnerableTimer = Tweak_ResetInvulnerablitiyTime;
        }
    } else if (ShouldReset(dT)) {
        ResetVehicle(false, 0.0f);
    }

    if (mIsInvulnerableTimer > 0.0f) {
        mIsInvulnerableTimer = UMath::Clamp(mIsInvulnerableTimer - dT, 0.0f, 100.0f);
        // While the body is still invulnerable when the timer runs out, the timer starts again and
        // the effect is replayed, so with 2.0 it repeats about every two seconds until the
        // protection ends.
        if (mIsInvulnerableTimer <= 0.0f && mVehicleBody != nullptr &&
            mVehicleBody->GetInvulnerability() != INVULNERABLE_NONE) {
            mIsInvulnerableTimer = Tweak_ResetInvulnerablitiyTime;
            TriggerCarFX(kFXInvulnerable);
        }
    }
    // Zero means that no reset is being timed. ResetVehicle starts the count with a tiny positive
    // value, and it falls back to zero once it passes 3.5 seconds.
    if (mLastTimeResetTimer > 0.0f) {
        mLastTimeResetTimer = UMath::Clamp(mLastTimeResetTimer + dT, 0.0f, 100.0f);
        if (mLastTimeResetTimer > Tweak_ResetNoSpeedTimer) mLastTimeResetTimer = 0.0f;
    }
}

// Adds up the time the car has been lying over without a break. One check with all wheels down, or
// with the body upright enough, sets it back to zero.
void ResetCar::TrackState(float dT)
{
    bool flipped = false;
    if (mSuspension != nullptr && mSuspension->GetNumWheelsOnGround() < static_cast<int>(mSuspension->GetNumWheels()) &&
        mCollisionBody != nullptr && mCollisionBody->IsModeling()) {
        const UMath::Vector3& up = mCollisionBody->GetUpVector();
        const UMath::Vector3& ground = mCollisionBody->GetGroundNormal();
        const float dot = up.x * ground.x + up.y * ground.y + up.z * ground.z;
        // Both tests must fail the car. On a steep bank up.y may be 0.3, but if the car sits
        // square to the slope the dot product is near 1 and it does not count as flipped.
        flipped = dot < Tweak_ResetCar_GroundDot && up.y < Tweak_ResetCar_UprightDot;
    }
    mFlippedOver = flipped ? mFlippedOver + dT : 0.0f;
}

// Places the car at the zone of the given type that contains it, with no speed. False means there
// was no such zone, its direction had no length or the placement failed.
bool ResetCar::CheckZone(eTrackPathZoneType type)
{
    if (mCollisionBody == nullptr) return false;
    const bVector2 point = TrackPoint(mCollisionBody->GetPosition());
    const TrackPathZone* zone = TheTrackPathManager.FindZone(&point, type, nullptr);
    if (zone == nullptr) return false;
    // Undoes TrackPoint: world x 3, z 10 becomes the map point (10, -3), and back again x = 3, z =
    // 10.
    const UMath::Vector3 position{-zone->Position.y, 0.0f, zone->Position.x};
    UMath::Vector3 direction{-zone->Direction.y, 0.0f, zone->Direction.x};
    if (UMath::Normalize(direction) < 1e-6f) return false;
    return ResetTo(position, direction, false, 0.0f);
}

// Tells whether the present spot is fit to come back to: far enough from the newest cookie, on
// known ground, with every wheel down and on a segment that does not forbid resets.
bool ResetCar::CanRecord() const
{
    // A car standing still therefore adds nothing, and cannot push the older places out of the
    // trail.
    if (mCookies.Count() != 0 && Distance(mCookies.Newest().position, GetIOwner()->GetPosition()) < Tweak_CookieDist)
        return false;
    // With 0 the wheel count can never pass, since no count is below zero. Only the surface under
    // the body decides here, unless there is no suspension.
    if (!ValidTerrain(0)) return false;
    if (mSuspension == nullptr) return true;
    if (mSuspension->GetNumWheelsOnGround() < static_cast<int>(mSuspension->GetNumWheels())) return false;
    const WRoadNav* nav = mSuspension->GetRoadNav();
    if (nav != nullptr && nav->IsValid() && (nav->GetSegment().fFlags & kSegNoResetHere) != 0) return false;
    return true;
}

// The body's surface is enough on its own. Otherwise fewer than checktires wheels may stand on
// unknown ground: with 2, one such wheel is accepted and two are not.
bool ResetCar::ValidTerrain(int checktires) const
{
    if (mSuspension == nullptr) return true;
    if (IsKnownSurface(GetIOwner()->GetWPos().fSurface)) return true;
    int unknown = 0;
    for (unsigned int i = 0; i < mSuspension->GetNumWheels(); ++i)
        if (!IsKnownSurface(mSuspension->GetWheelRoadSurface(i, true).GetConstCollection())) ++unknown;
    return unknown < checktires;
}

bool ResetCar::ShouldResetRacer() const
{
    GRaceStatus* race = GRaceStatus::fObj;
    const GRacerInfo* racer = race != nullptr ? race->GetRacerInfo(GetIOwner()) : nullptr;
    // A car without a race entry is not held back by the race rules.
    if (racer == nullptr) return true;
    if (racer->IsFinishReason(kFinishReason_EngineBlown) || racer->IsFinishReason(kFinishReason_Totaled)) return false;
    // Finishing the race stops resets only in a drag race.
    return !(GRaceStatus::IsDragRace() && racer->IsFinishReason(kFinishReason_Completed));
}

void ResetCar::ReportReset(const char* reason) const
{
    if (mSuspension != nullptr) mSuspension->SetPhysicsWarning(reason, 5.0f);
}

bool ResetCar::ShouldReset(float dT)
{
    // Without a cookie there is nowhere to go back to.
    if (Tweak_DisableAutoReset || mCookies.Count() == 0) return false;
    if (!ShouldResetRacer()) return false;
    IVehicle* vehicle = GetVehicle();
    const DriverClass driver = vehicle != nullptr ? vehicle->GetDriverClass() : DRIVER_NONE;
    const bool eligible = driver == DRIVER_HUMAN || driver == DRIVER_RACER || driver == DRIVER_COP;

    // This test comes before the driver class matters, so it applies to any car with a suspension.
    if (mSuspension != nullptr && SimSurface::mReset != nullptr && GetIOwner()->GetWPos().fSurface == SimSurface::mReset) {
        const UMath::Vector3& position = GetIOwner()->GetPosition();
        WCollisionMgr collisions(0, 3);
        float height = 0.0f;
        // Waits until the car has fallen near the bottom. With ground at 10, a car at 15 is left
        // to fall, while one at 11.5 is reset. A car below the ground gives a negative difference
        // and passes too.
        if (collisions.GetWorldHeightAtPointRigorous(position, height, nullptr) &&
            position.y - height <= kTweak_MinimumResetHeight) {
            if (driver == DRIVER_HUMAN && GRaceStatus::fObj != nullptr) {
                const GRacerInfo* racer = GRaceStatus::fObj->GetRacerInfo(GetIOwner());
                // The in-the-zone trackers exist for the first four racers only.
                if (racer != nullptr)
                    if (RUrTheZone* zone = RUrTheZone::Get(racer->mIndex)) zone->ClearStyleQueue();
            }
            ReportReset("Car Reset reason: falling in hole\n");
            return true;
        }
    }

    if (mSuspension != nullptr && eligible) {
        const bool anyWheelDown = mSuspension->GetNumWheelsOnGround() > 0;
        // The count can start only while no wheel touches the ground.
        if (mInAirLowUpnessTime == 0.0f && !anyWheelDown && mCollisionBody != nullptr) {
            Attrib::Gen::carreset attribs(kDefaultAttribs, 0);
            bAssertMsg(attribs.IsValid(), "carResetAttribs.IsValid()");
            // Zero means not counting, so a tiny value marks the start, and the block below adds
            // dT in the same check.
            if (mCollisionBody->GetUpVector().y <= attribs.IN_AIR_UPNESS() * kDegToRad) mInAirLowUpnessTime = 1e-6f;
        }
        if (mInAirLowUpnessTime > 0.0f) {
            if (anyWheelDown) {
                // One wheel touching down is enough to cancel the count.
                mInAirLowUpnessTime = 0.0f;
            } else {
                mInAirLowUpnessTime += dT;
                Attrib::Gen::carreset attribs(kDefaultAttribs, 0);
                bAssertMsg(attribs.IsValid(), "carResetAttribs.IsValid()");
                if (mInAirLowUpnessTime >= attribs.IN_AIR_UPNESS_TIME()) {
                    mInAirLowUpnessTime = 0.0f;
                    ReportReset("Car Reset reason: in air low upness while jumping\n");
                    return true;
                }
            }
        }
    }

    if (eligible && !ValidTerrain(2)) {
        mResetTimer += dT;
        // Returning here means the flip test below is not reached while an eligible car stands on
        // invalid ground.
        if (mResetTimer < Tweak_TimeBeforeReset) return false;
        ReportReset("Car Reset reason: invalid terrain\n");
        mResetTimer = 0.0f;
        return true;
    }
    return mFlippedOver > Tweak_ResetCar_FlipTime;
}

// Arms a reset and returns at once; the car moves later, from Check. It refuses when there is no
// cookie, when a reset is already pending, or when a manual request comes during invulnerability.
bool ResetCar::ResetVehicle(bool manual, float)
{
    if (mCookies.Count() == 0) return false;
    if (manual && mVehicleBody != nullptr && mVehicleBody->GetInvulnerability() != INVULNERABLE_NONE) return false;
    if (mIsResetting) return false;
    mIsResetting = true;
    mIsManualReset = manual;
    IVehicle* vehicle = GetVehicle();
    const float mph = vehicle != nullptr ? vehicle->GetSpeed() * kMpsToMph : 0.0f;
    // A manual reset at 30 mph brings the car back at 20, and one at 70 brings it back at 55. An
    // automatic reset takes 55 whatever the speed was.
    mRespawnSpeedMph = manual && mph < Tweak_ResetCar_InitialSpeedMPH ? Tweak_ResetCar_InitialSpeedMPHLow
                                                                      : Tweak_ResetCar_InitialSpeedMPH;
    // A count already running is kept, so a second reset soon after the first can be recognised.
    if (mLastTimeResetTimer <= 0.0f) mLastTimeResetTimer = 1e-6f;
    TriggerDespawnFX();
    mIsResettingTimer = Tweak_ResetVehicleEffectsTime;
    return true;
}

void ResetCar::TriggerCarFX(int fx) const { VehicleRenderConn::TriggerCarFX(GetIOwner()->GetWorldID(), static_cast<unsigned char>(fx)); }

void ResetCar::TriggerDespawnFX()
{
    if (mVehicleBody == nullptr) return;
    Attrib::Gen::carreset attribs(kDefaultAttribs, 0);
    bAssertMsg(attribs.IsValid(), "carResetAttribs.IsValid()");
    // Set when the effect starts, so the car is already protected during the short wait before it
    // is moved.
    mVehicleBody->SetInvulnerability(INVULNERABLE_FROM_RESET, attribs.RESET_INVULNERABLE_TIME());
    TriggerCarFX(kFXDespawn);
}

void ResetCar::ResetAfterEffects()
{
    IVehicle* vehicle = GetVehicle();
    // The car has not been moved yet, so this is the speed it had when stuck, not the respawn
    // speed.
    TriggerCarFX(vehicle != nullptr && vehicle->GetSpeed() > 0.0f ? kFXRespawnMoving : kFXRespawnStill);
    const auto& players = IPlayer::GetList(PLAYER_LOCAL);
    // The size is tested before begin() is read. Input is released only if the first local player
    // is driving this very car.
    if (players.size() != 0 && (*players.begin())->GetSimable() == GetIOwner())
        if (IInputPlayer* input = UCOM::QueryInterface<IInputPlayer>(GetIOwner())) input->BlockInput(false);
    // A carried pick-up is dropped: the car comes back empty-handed.
    const GRacerInfo* racer = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfo(GetIOwner()) : nullptr;
    if (GPickUp* pickUp = racer != nullptr ? racer->GetPickUp() : nullptr)
        if (pickUp->GetCarrier() != nullptr) pickUp->DeattachFromCarrier();
    if (IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(GetIOwner())) perp->SetHeat(0.0f);
}

bool ResetCar::ResetVehicleInternal(bool manual, float resetSpeed)
{
    // A guided zone supplies its own place, so the trail is not consulted.
    if (manual && CheckZone(TRACK_PATH_ZONE_GUIDED_RESET)) return true;
    ResetAfterEffects();

    // Takes the oldest place, as the newest may lie right beside the trouble. With places kept at
    // 0, 2, 4 and 6 along a road, the car returns to 0. The copy is needed because ResetTo clears
    // the trail.
    ResetCookie cookie = mCookies.NthOldest(0);
    if ((cookie.flags & 1u) != 0) FindNearestRoad(cookie);  // a failed search keeps the recorded place

    // A first reset gets here after about 0.2 seconds, below the 0.25 limit, and keeps its speed.
    // If another automatic one gets here at 1.2 seconds, the car is put down at rest.
    const bool quickRepeat = mLastTimeResetTimer > 0.05f + Tweak_ResetVehicleEffectsTime &&
                             mLastTimeResetTimer <= Tweak_ResetNoSpeedTimer;
    float speed = !manual && quickRepeat ? 0.0f : UMath::Conversions::MPH2MPS(mRespawnSpeedMph);
    if (resetSpeed != 0.0f) speed = resetSpeed;

    if (!ResetTo(cookie.position, cookie.direction, manual, speed)) return false;
    mCookies.Clear();
    // Puts the place just used back into the emptied trail, so a car that gets stuck again before
    // recording still has somewhere to go.
    mCookies.AddNew(cookie);
    IVehicle* vehicle = GetVehicle();
    // Done after the move, so that the AI picks its lane from the new position.
    if (IVehicleAI* ai = vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr) ai->ResetDriveToNav(SELECT_VALID_LANE);
    return true;
}

bool ResetCar::ResetTo(const UMath::Vector3& position, const UMath::Vector3& direction, bool manual, float resetSpeed)
{
    IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return false;
    // Copied before the move, because the event reports both where the car was and where it went.
    const UMath::Vector3 from = GetIOwner()->GetPosition();
    // On failure nothing below runs, so the trail and the flip time stay as they were.
    if (!vehicle->SetVehicleOnGround(position, direction)) return false;
    vehicle->SetSpeed(resetSpeed);
    new (EventSys::Event::Allocate(sizeof(EVehicleReset), 0))
        EVehicleReset(GetIOwner()->GetInstanceHandle(), from, position);
    // The old places belong to the stretch that led to the trouble.
    mCookies.Clear();
    mFlippedOver = 0.0f;
    if (mVehicleBody != nullptr)
        mVehicleBody->SetInvulnerability(manual ? INVULNERABLE_FROM_MANUAL_RESET : INVULNERABLE_FROM_RESET,
                                         Tweak_ResetInvulnerablitiyTime);
    return true;
}
