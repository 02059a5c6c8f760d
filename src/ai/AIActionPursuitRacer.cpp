// The police chase on the racing line: where the target is along the route,
// the speed held against it, the NOS, the radio line when the chase is on
// screen, and the end of the chase.
#include <algorithm>
#include <cmath>

#include "ai/AIPursuit.h"
#include "ai/AIPursuitFormation.h"
#include "ai/AIRaceVariantActions.h"
#include "ai/AITarget.h"
#include "ai/AITuningCurves.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "render/View.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/SpeechManager.h"
#include "sound/ZubSound.h"
#include "world/WorldEffectConn.h"

namespace {

constexpr float kPursuitRacerPriority = 0.0f;
// Below this speed (m/s) the target counts as stopped.
constexpr float kStoppedSpeed = 1.0f;
// How long a stopped target behind is waited for before the cop moves on (s).
constexpr float kStoppedWait = 5.0f;
// A target behind is closed on more slowly the nearer it is, fully at 50 m (m^2).
constexpr float kBehindEaseDistSq = 2500.0f;
// A formation slot is eased into this far short of it (m).
constexpr float kFormationEase = 15.0f;
// The NOS is saved while the target is nearer than this (m^2), and needs this speed (m/s).
constexpr float kBoostDistSq = 625.0f;
constexpr float kBoostSpeed = 5.0f;
constexpr float kHeatForRecharge = 0.9f;
constexpr float kRecharge = 100.0f;
// The radio actor of the car.
constexpr unsigned int kSpeechActorKey = 0x4590de5c;

}  // namespace

AIActionPursuitRacer::AIActionPursuitRacer(AIActionParams* params) : AIActionRace(params, kPursuitRacerPriority) {}

AIAction* AIActionPursuitRacer::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionPursuitRacer", 0) AIActionPursuitRacer(params);
}

AIPursuit* AIActionPursuitRacer::Pursuit() const { return mAI != nullptr ? mAI->GetPursuit() : nullptr; }

// mIsPursuit is refreshed here once the base check has passed, even if the target is then refused
// as invalid or already busted.
bool AIActionPursuitRacer::CanBeAttempted(float dt)
{
    if (!AIActionRaceBase::CanBeAttempted(dt)) return false;
    AIPursuit* pursuit = Pursuit();
    mIsPursuit = pursuit != nullptr;
    if (pursuit == nullptr) return false;
    const AITarget* target = pursuit->GetTarget();
    return target != nullptr && target->IsValid() && pursuit->mPursuitStatus != PS_BUSTED;
}

bool AIActionPursuitRacer::IsFinished()
{
    ISimable* owner = mActionParams.mOwner;
    const bool pursuing = owner != nullptr && UCOM::QueryInterface<IPursuitAI>(owner) != nullptr;
    return !(pursuing && Pursuit() != nullptr && mSpawnTimer >= fMinTimeBeforeUnspawn);
}

// The gap to the target is refreshed before the base update, so speed and NOS decisions made there
// work with this frame's values.
void AIActionPursuitRacer::Update(float dt)
{
    mSpawnTimer += dt;
    CheckTargetVehicleIsAhead(dt);
    AIActionRace::Update(dt);
}

// On a 1000 m lap, a target at 50 and a cop at 950 give 50 - 950 + 1000 = 100, so the target is
// ahead; swapped, the result is -100. The formation distance then widens the gap in either
// direction: with 20 it becomes 120 or -120. A gap of exactly zero falls on the behind side.
float AIActionPursuitRacer::SignedRouteOffset(float targetDist, float ownDist, float lapLength, float formationDist)
{
    // Across the lap line the short way round is the true gap, ahead or behind.
    float s;
    if (ownDist - targetDist > 0.5f * lapLength)
        s = targetDist - ownDist + lapLength;
    else if (targetDist - ownDist > 0.5f * lapLength)
        s = targetDist - ownDist - lapLength;
    else
        s = targetDist - ownDist;
    return s > 0.0f ? s + formationDist : s - formationDist;
}

// The index stays 0 if the lookup does not write a value, which selects the tier 3 minimum in
// CopMinimumSpeed.
int AIActionPursuitRacer::CareerCupIndex()
{
    int cup = 0;
    gTheDALManager.GetInt(DALManager::kCareerCup, cup);
    return cup;
}

float AIActionPursuitRacer::CopMinimumSpeed(int cupIndex)
{
    if (cupIndex == 0) return Tweak_CopMinimumSpeedTier3;
    if (cupIndex == 1) return Tweak_CopMinimumSpeedTier2;
    return Tweak_CopMinimumSpeedTier1;
}

// Feeds RegulateSpeed and WantNOS through mTargetOffsetIsAhead and mDistanceToTargetOffset. When
// race, racer or route data is missing it returns early, and both keep their previous values.
void AIActionPursuitRacer::CheckTargetVehicleIsAhead(float)
{
    if (mAI == nullptr || GRaceStatus::fObj == nullptr) return;
    const AITarget* target = mAI->GetTarget();
    ISimable* chased = target != nullptr ? target->GetSimable() : nullptr;
    const GRacerInfo* info = chased != nullptr ? GRaceStatus::fObj->GetRacerInfo(chased) : nullptr;
    bAssertMsg(info != nullptr, "info");
    if (info == nullptr) return;
    float own = 0.0f;
    if (!mAI->GetVehicleRaceDistance(own, 0)) return;
    const AIPursuit* pursuit = Pursuit();
    const float formation = pursuit != nullptr && pursuit->IsFollowFormation() && pursuit->GetFormation() != nullptr
                                ? pursuit->GetFormation()->mPursuitDistance
                                : 0.0f;
    const float s =
        SignedRouteOffset(info->mNewLapDistCompleted, own, GRaceStatus::fObj->fSubsequentLapLength, formation);
    mTargetOffsetIsAhead = s > 0.0f;
    // Stored squared, so it must be compared with squared distances: 25 m is 625. The square loses
    // the sign, which is why ahead or behind is kept in its own flag.
    mDistanceToTargetOffset = s * s;

    // The chase of a player is talked about once it has been on that player's screen a while.
    if (!chased->IsPlayer() || g_pZubSound == nullptr || mVehicle == nullptr) return;
    zyl::Audio::SpeechManager* speech = g_pZubSound->GetSpeechManager();
    // The view is the chased player's own, taken as racer index plus one.
    if (speech == nullptr || !IsVisibleOnViewSince(info->GetIndex() + 1, speech->GetCopOnScreenTime())) return;
    const int* actor =
        static_cast<const int*>(mVehicle->GetVehicleAttributes().GetAttributePointer(kSpeechActorKey, 0));
    speech->AddAction(static_cast<eSpeechActor>(actor != nullptr ? *actor : 0));
}

// Two conditions: the car's on-screen time must exceed the given time, and the car must be visible
// in this particular view now.
bool AIActionPursuitRacer::IsVisibleOnViewSince(int view, float time)
{
    if (mVehicle == nullptr || mVehicle->GetOnScreenTime() <= time) return false;
    View* v = View::Get(view);
    if (v == nullptr) return false;
    const bVector3 at = WorldConn::ToRender(mVehicle->GetPosition());
    return v->GetVisibleStateSB(&at, nullptr) != 0;
}

// The sign of the dot product with the forward vector decides; a position exactly abeam does not
// count as in front.
bool AIActionPursuitRacer::IsPositionInFrontOfMe(UMath::Vector3 position)
{
    if (mIRigidBody == nullptr) return false;
    UMath::Vector3 forward;
    mIRigidBody->GetForwardVector(forward);
    const UMath::Vector3& at = mIRigidBody->GetPosition();
    return forward.x * (position.x - at.x) + forward.y * (position.y - at.y) + forward.z * (position.z - at.z) > 0.0f;
}

bool AIActionPursuitRacer::IsTargetInFrontOfMe()
{
    const AITarget* target = mAI != nullptr ? mAI->GetTarget() : nullptr;
    return target != nullptr && IsPositionInFrontOfMe(target->GetPosition());
}

// The straight-line distance in metres, unlike the squared route distance in
// mDistanceToTargetOffset. It is also 0 when there is no target or body, so 0 does not prove
// contact.
float AIActionPursuitRacer::DistBetweenTarget()
{
    const AITarget* target = mAI != nullptr ? mAI->GetTarget() : nullptr;
    if (target == nullptr || mIRigidBody == nullptr) return 0.0f;
    const UMath::Vector3& a = target->GetPosition();
    const UMath::Vector3& b = mIRigidBody->GetPosition();
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Speed comes in as the skill-based value and is changed only where a case applies. The result is
// true when the target is lost and the caller has to end the pursuit.
bool AIActionPursuitRacer::RegulateSpeed(float dt, const Chase& chase, float& speed)
{
    const float tv = chase.targetSpeed, v = chase.ownSpeed;
    const float least = CopMinimumSpeed(chase.cupIndex);
    // Decided afresh on each call; WantNOS reads it to release the NOS.
    mForbiddenToBoost = false;
    mTargetIsStopTimer = tv < kStoppedSpeed ? mTargetIsStopTimer + dt : 0.0f;

    if (!mTargetOffsetIsAhead) {
        if (chase.hasTargetVehicle) {
            if (mTargetIsStopTimer <= 0.0f) {
                // The cop slows to let a target behind come up. Level with it the cop drives at
                // the target's speed, 25 m in front at 0.875 of it, and from 50 m on at half.
                const float k = std::clamp(std::fabs(mDistanceToTargetOffset) / kBehindEaseDistSq, 0.0f, 1.0f);
                speed = tv * (1.0f - 0.5f * k);
                mForbiddenToBoost = true;
            } else if (mTargetIsStopTimer < kStoppedWait) {
                speed = 0.0f;
            } else {
                // After the wait the cop moves off at the cup's minimum speed, so it does not stay
                // parked in front of a stopped target.
                speed = least;
            }
        }
    } else if (chase.inFormation) {
        const float ease = chase.formationDist - kFormationEase;
        if (mDistanceToTargetOffset < ease * ease) {
            speed = tv + Tweak_SlowPercentage * (v - tv);
            mForbiddenToBoost = true;
        }
        // In formation the speed is held to at least the cup's minimum, even behind a slow target.
        speed = std::max(speed, least);
    } else if (v > tv) {
        // The braking distance grows with the relative speed surplus. A cop at 40 m/s behind a
        // target at 30 has a reach of 5 m; at a 3 m gap the share is 9 / 25 = 0.36, so the speed
        // falls to 33.6 m/s.
        const float reach = 15.0f * (v - tv) / tv;
        const float t = reach * reach;
        if (mDistanceToTargetOffset < t) {
            speed = tv + std::clamp(mDistanceToTargetOffset / t, 0.0f, 1.0f) * (v - tv);
            mForbiddenToBoost = true;
        }
    }

    // Eliminations never end this way, and the spawn timer gives a newly spawned cop time to close
    // in before a long gap counts as a lost target.
    if (!chase.elimination && mDistanceToTargetOffset > kLostTargetDistSq && mSpawnTimer >= fMinTimeBeforeUnspawn) {
        speed = Tweak_EndPursuitSpeed;
        return true;
    }
    return false;
}

// Asking GetInPursuit first avoids ending the same pursuit again when RegulateSpeed reports the
// target lost on later frames.
void AIActionPursuitRacer::EndPursuit()
{
    ISimable* owner = mActionParams.mOwner;
    IPursuitAI* cop = owner != nullptr ? UCOM::QueryInterface<IPursuitAI>(owner) : nullptr;
    if (cop != nullptr && cop->GetInPursuit()) cop->EndPursuit();
}

// Only a target that completed the race ends the pursuit here; other finish reasons leave it
// running.
void AIActionPursuitRacer::UpdateRacerTargetFinishedRacing()
{
    const AIPursuit* pursuit = Pursuit();
    const AITarget* target = pursuit != nullptr ? pursuit->GetTarget() : nullptr;
    ISimable* owner = mActionParams.mOwner;
    IPursuitAI* cop = owner != nullptr ? UCOM::QueryInterface<IPursuitAI>(owner) : nullptr;
    if (target == nullptr || cop == nullptr || !cop->GetInPursuit() || GRaceStatus::fObj == nullptr) return;
    ISimable* chased = target->GetSimable();
    const GRacerInfo* info = chased != nullptr ? GRaceStatus::fObj->GetRacerInfo(chased) : nullptr;
    if (info != nullptr && info->IsFinishReason(kFinishReason_Completed)) cop->EndPursuit();
}

// The skill-based speed has to come first, because RegulateSpeed leaves it standing in the cases
// it does not handle. The acceleration is not touched afterwards.
void AIActionPursuitRacer::GetDesiredSpeedAndAccel(float dt, float& speed, float& accel)
{
    GetSkillBasedDesiredSpeedAndAccel(mAI != nullptr ? mAI->GetSkill() : 0.0f, dt, speed, accel);
    const AITarget* target = mAI != nullptr ? mAI->GetTarget() : nullptr;
    const AIPursuit* pursuit = Pursuit();
    Chase chase;
    chase.targetSpeed = target != nullptr ? target->GetSpeed() : 0.0f;
    chase.ownSpeed = mVehicle != nullptr ? mVehicle->GetSpeed() : 0.0f;
    IVehicle* chased = nullptr;
    chase.hasTargetVehicle = target != nullptr && target->QueryInterface(&chased);
    // True only with a formation present, so the next line can read its distance without another
    // check.
    chase.inFormation = pursuit != nullptr && pursuit->IsFollowFormation() && pursuit->GetFormation() != nullptr;
    chase.formationDist = chase.inFormation ? pursuit->GetFormation()->mPursuitDistance : 0.0f;
    chase.elimination = GRaceStatus::IsEliminationRace();
    chase.cupIndex = CareerCupIndex();
    if (RegulateSpeed(dt, chase, speed)) EndPursuit();
    // Looks the pursuit up again on its own, since the line above may just have ended it.
    UpdateRacerTargetFinishedRacing();
}

// Starts from the race driver's answer and revises it only in a pursuit with the target ahead: NOS
// is held back inside the hold distance and added from 25 m on when none is engaged and the car is
// moving.
bool AIActionPursuitRacer::WantNOS(float speed, float accel)
{
    bool want = AIActionRace::WantNOS(speed, accel);
    const float own = mVehicle != nullptr ? mVehicle->GetSpeed() : 0.0f;
    const AITarget* target = mAI != nullptr ? mAI->GetTarget() : nullptr;
    if (Pursuit() != nullptr && mTargetOffsetIsAhead && mIEngine != nullptr) {
        IPerpetrator* perp = nullptr;
        const bool hasPerp = target != nullptr && target->QueryInterface(&perp);
        if (want) {
            if (hasPerp) {
                const float d = perp->GetPursuitLevelAttrib().NOSHoldDistance();
                if (mDistanceToTargetOffset < d * d) want = false;
            }
        } else if (mDistanceToTargetOffset >= kBoostDistSq && !mIEngine->IsPowerslideNOSEngaged() &&
                   own > kBoostSpeed) {
            want = true;
        }
        const int engaged = mIEngine->GetNumberOfPowerslideNOSEngaged();
        // At high heat a boost already running is recharged while fewer than the maximum are
        // engaged. This comes after the hold check and so overrides it.
        if (engaged > 0 && static_cast<float>(engaged) < mIEngine->GetMaxNOSBottle() && hasPerp &&
            perp->GetHeat() > kHeatForRecharge) {
            mIEngine->ChargePowerslideNOS(kRecharge);
            want = true;
        }
    }
    // A ban from RegulateSpeed releases both NOS controls even when the answer is yes; the
    // returned value itself is not changed. Without a ban, they are released only for a nearly
    // stopped car that wants no NOS.
    if (((!want && own < kStoppedSpeed) || mForbiddenToBoost) && mIInput != nullptr) {
        mIInput->SetControlPowerslideNOS(false);
        mIInput->SetControlNOS(false);
        mIInput->SetControlPowerslideDisengageNOS(true);
    }
    return want;
}
