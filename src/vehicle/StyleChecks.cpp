// The four style checks and the points each pays.
#include "vehicle/StyleChecks.h"

#include <algorithm>

#include "attrib/gen/AttribGen.h"

#include "core/Korb.hpp"
#include "core/spline/UMathSpline.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RUrTheZone.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/SuspensionTypes.h"

namespace Style {

namespace {

// Turns the distance driven in each update into style points for one player. Points take two
// paths: the exact value goes to the zone as it is earned, except in a drift challenge, while a
// whole-number total stays in the check until the run ends and is then passed to the zone, with
// the run's distance going to the racer. Racer and zone are looked up again on each use and may be
// absent, whereas Drift and Air keep the interface found in their constructors. The checks must
// also be called on updates that do not qualify, because that call reports and clears a run.
constexpr float kMaxChainMultiplier = 2.0f;

ISimable* SimableOf(int player)
{
    GRacerInfo* racer = RacerOf(player);
    return racer != nullptr ? racer->mIsimable : nullptr;
}

// The engine is queried from the racer's current simable on each call, so no pointer is held
// between updates. No race, no racer, no simable and no engine interface all give null.
IEngine* EngineOf(int player)
{
    ISimable* simable = SimableOf(player);
    IEngine* engine = nullptr;
    return simable != nullptr && simable->QueryInterface(&engine) ? engine : nullptr;
}

// The tuning of the player's zone record; an unbound record reads zeros.
const Attrib::Gen::stylepoints& TuningOf(int player)
{
    // Static because a reference to it is returned. Its zero rates let a run without a zone still
    // measure distance while earning nothing.
    static const Attrib::Gen::stylepoints kNone;
    const RUrTheZone* zone = ZoneOf(player);
    return zone != nullptr ? zone->mStyleAttribs : kNone;
}

// Ends a run: the racer's report and the zone's total.
template <typename Report>
void Complete(int player, RUrTheZone::Style style, int total, Report report)
{
    // Racer and zone are told independently, so a missing one does not keep the other from its
    // report.
    if (GRacerInfo* racer = RacerOf(player)) report(*racer);
    if (RUrTheZone* zone = ZoneOf(player)) zone->StyleCompleted(style, static_cast<float>(total));
}

void AddPoints(int player, RUrTheZone::Style style, float points)
{
    if (RUrTheZone* zone = ZoneOf(player)) zone->AddStylePoints(style, points);
}

}  // namespace

GRacerInfo* RacerOf(int player)
{
    return GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfo(player) : nullptr;
}

RUrTheZone* ZoneOf(int player) { return RUrTheZone::Get(player); }

// ---- drafting -------------------------------------------------------------------------

bool Draft::CheckStyle(float, float dDist, bool isGoingWrongWay)
{
    IEngine* engine = EngineOf(mPlayer);
    // Without an engine the run is left as it is, neither ended nor reported.
    if (engine == nullptr) return false;
    if (engine->IsDrafting() && !isGoingWrongWay) {
        // The opening update adds no distance: successive dDist values of 5, 6 and 7 make a run of
        // 13.
        if (!mOngoing) {
            mOngoing = true;
            return false;
        }
        mTotalDistance += dDist;
        const float score = dDist * TuningOf(mPlayer).Draft();
        // The fraction is dropped on each update, not once at the end: a score of 2.5 adds 2 to
        // the total while the zone receives 2.5.
        mTotalScore += static_cast<int>(score);
        AddPoints(mPlayer, RUrTheZone::kStyleDraft, score);
        return false;
    }
    if (!mOngoing) return false;
    // Copied for the report, which must go out before the totals are cleared below.
    const float distance = mTotalDistance;
    Complete(mPlayer, RUrTheZone::kStyleDraft, mTotalScore, [distance](GRacerInfo& r) { r.CompletedDraft(distance); });
    mTotalScore = 0;
    mOngoing = false;
    mTotalDistance = 0.0f;
    return true;
}

// ---- boosting -------------------------------------------------------------------------

bool Boost::CheckStyle(float, float dDist, bool isGoingWrongWay)
{
    IEngine* engine = EngineOf(mPlayer);
    if (engine == nullptr) return false;
    const bool tank1 = engine->IsPowerslideNOSEngaged(0), tank2 = engine->IsPowerslideNOSEngaged(1);
    if ((tank1 || tank2) && !isGoingWrongWay) {
        if (!mOngoing) {
            mOngoing = true;
            return false;
        }
        const bool both = tank1 && tank2;
        // The two flags together detect the change from two tanks to one. Both tanks firing leaves
        // single false and double true; the first update with one tank sets single again while
        // double is still true, which selects the closing branch below.
        if (!both) mbSingleBoost = true;
        if (both && !mbDoubleBoost) {
            mbSingleBoost = false;
            mbDoubleBoost = true;
            // Taken before this update's distance is added. If the total is 20 when the second
            // tank joins and three updates of 5 follow, the double boost is reported as 35 - 20 =
            // 15 once a tank stops.
            mDistanceDoubleBoostStarted = mTotalDistance;
        } else if (mbDoubleBoost && mbSingleBoost) {
            // One tank stopped: the double boost is over.
            mbSingleBoost = true;
            mbDoubleBoost = false;
            if (GRacerInfo* racer = RacerOf(mPlayer)) racer->CompletedDoubleBoost(mTotalDistance - mDistanceDoubleBoostStarted);
        }
        mTotalDistance += dDist;
        const Attrib::Gen::stylepoints& tuning = TuningOf(mPlayer);
        // The bonus is a fraction on top of the normal rate: with a rate of 2 and a bonus of 0.5,
        // a distance of 5 scores 10 on one tank and 15 on both.
        const float score = dDist * tuning.Boost() * (both ? 1.0f + tuning.DoubleBoostBonus() : 1.0f);
        mTotalScore += static_cast<int>(score);
        AddPoints(mPlayer, RUrTheZone::kStyleBoost, score);
        return false;
    }
    if (!mOngoing) return false;
    if (GRacerInfo* racer = RacerOf(mPlayer)) {
        racer->CompletedBoost(mTotalDistance);
        // Covers a run that ends with the double boost still open. One that closed earlier has
        // cleared the flag, so it is not reported twice.
        if (mbDoubleBoost) racer->CompletedDoubleBoost(mTotalDistance - mDistanceDoubleBoostStarted);
    }
    if (RUrTheZone* zone = ZoneOf(mPlayer)) zone->StyleCompleted(RUrTheZone::kStyleBoost, static_cast<float>(mTotalScore));
    mTotalScore = 0;
    mOngoing = false;
    mbSingleBoost = true;
    mbDoubleBoost = false;
    mTotalDistance = mDistanceDoubleBoostStarted = 0.0f;
    return true;
}

// ---- drifting -------------------------------------------------------------------------

Drift::Drift(int player) : mPlayer(player)
{
    // The suspension is looked up only here, so a Drift object stays tied to the car the racer had
    // at this moment and must be rebuilt to follow another.
    mSimable = SimableOf(player);
    if (mSimable != nullptr) mSimable->QueryInterface(&mSuspension);
    if (mSuspension == nullptr) bAssertFailPrint("mSuspension", "StyleIdentifier", __LINE__);
}

bool Drift::CheckStyle(float, float dDist, bool isGoingWrongWay)
{
    if (mSuspension == nullptr) return false;
    RUrTheZone* zone = ZoneOf(mPlayer);
    const bool challenge = GRaceStatus::fObj != nullptr && GRaceStatus::fObj->IsDriftChallenge();
    if (mSuspension->IsPowersliding() && !isGoingWrongWay) {
        if (!mOngoing) {
            mOngoing = true;
            return false;
        }
        const int numChains = mSuspension->PowerslideChainingTimes();
        const bool grounded = mSuspension->GetNumWheelsOnGround() > 0;
        // With all wheels off the ground the run continues, but this update adds neither distance
        // nor points.
        if (grounded) mTotalDistance += dDist;
        const Attrib::Gen::stylepoints& tuning = TuningOf(mPlayer);
        const UMath::Matrix4& curve = tuning.DriftScale();
        // The steering input is the position on the tuning curve, so the rate of pay varies with
        // how far the car is steered.
        const float scale =
            UMath::GetValueFromSpline(mSuspension->GetSteeringInput(), *reinterpret_cast<const bMatrix4*>(&curve));
        const float driftScoring = grounded ? scale * tuning.Drift() : 0.0f;
        // Each chained slide adds the bonus once, up to double pay: with a bonus of 0.25, two
        // chains give 1.5, and six would give 2.5 but are held at 2.
        const float multiplier =
            std::min(1.0f + static_cast<float>(numChains) * tuning.DriftChainBonus(), kMaxChainMultiplier);
        const float score = dDist * driftScoring * multiplier;
        mTotalScore += static_cast<int>(score);
        if (zone != nullptr) {
            // In a drift challenge the points are held back until the slide ends and appear only
            // as temporary points meanwhile.
            if (!challenge) zone->AddStylePoints(RUrTheZone::kStyleDrift, score);
            zone->AddTempDriftPoints(score);
        }
        return false;
    }
    if (!mOngoing) return false;
    // Pays the points held back during a challenge slide, as the whole-number total. A forced exit
    // forfeits them, though the run is still reported as completed below.
    if (challenge && zone != nullptr && mSuspension->GetPowerslideExitReason() != kPowerslideExitReason_Forced)
        zone->AddStylePoints(RUrTheZone::kStyleDrift, static_cast<float>(mTotalScore));
    const float distance = mTotalDistance;
    Complete(mPlayer, RUrTheZone::kStyleDrift, mTotalScore, [distance](GRacerInfo& r) { r.CompletedDrift(distance); });
    mTotalScore = 0;
    mOngoing = false;
    mTotalDistance = 0.0f;
    // The temporary points belong to one slide, so they are dropped whether or not it was paid.
    if (zone != nullptr) zone->ResetTempDriftPoints();
    return true;
}

// ---- air ------------------------------------------------------------------------------

Air::Air(int player) : mPlayer(player)
{
    ISimable* simable = SimableOf(player);
    if (simable != nullptr) simable->QueryInterface(&mVehicle);
    if (mVehicle == nullptr) bAssertFailPrint("mVehicle", "StyleIdentifier", __LINE__);
}

bool Air::CheckStyle(float dT, float dDist, bool isGoingWrongWay)
{
    if (mVehicle == nullptr) return false;
    // Turning the wrong way in mid-air ends the run just as landing does.
    if (!mVehicle->IsVehicleOnGround() && !isGoingWrongWay) {
        if (!mOngoing) {
            mOngoing = true;
            return false;
        }
        const float points = dDist * TuningOf(mPlayer).Jump();
        AddPoints(mPlayer, RUrTheZone::kStyleAir, points);
        mTotalScore += static_cast<int>(points);
        mTimeTaken += dT;
        mTotalDistance += dDist;
        return false;
    }
    if (!mOngoing) return false;
    const float distance = mTotalDistance;
    // Reads the score before the reset below, and takes the distance by value.
    Complete(mPlayer, RUrTheZone::kStyleAir, mTotalScore, [distance](GRacerInfo& r) { r.CompletedAir(distance); });
    mOngoing = false;
    mTimeTaken = 0.0f;
    mTotalScore = 0;
    mTotalDistance = 0.0f;
    return true;
}

}  // namespace Style
