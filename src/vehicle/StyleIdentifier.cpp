// The style scoring's step, its collision pause and the time-attack prop penalty;
// the catalogue's last two rows.
#include "vehicle/StyleIdentifier.h"

#include <cmath>

#include "attrib/gen/AttribGen.h"

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "core/umath/VU0.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RUrTheZone.h"
#include "physics/SimableType.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISceneryModel.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/DraftEffect.h"
#include "vehicle/StyleChecks.h"
#include "vehicle/StyleMonitors.h"
#include "world/SceneryGroup.h"

// Registered here so that they start in the catalogue's order: the style
// scoring, then the drafting.
Behavior::Prototype gStyleIdentifierPrototype VEHICLE_BEHAVIOR_ROW(34)(UCrc32("StyleIdentifier"), StyleIdentifier::Construct);
Behavior::Prototype gDraftEffectPrototype VEHICLE_BEHAVIOR_ROW(35)(UCrc32("DraftEffect"), DraftEffect::Construct);

namespace {

// A missing race and a race without parameters both count as kRaceType_None, so callers can
// compare the result without null checks.
GRaceType CurrentRaceType()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    return race != nullptr && race->mRaceParms != nullptr ? race->mRaceParms->GetRaceType() : kRaceType_None;
}

}  // namespace

Behavior* StyleIdentifier::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "StyleIdentifier", 0) StyleIdentifier(bp);
}

StyleIdentifier::StyleIdentifier(const BehaviorParams& bp)
    : VehicleBehavior(bp, 0),
      mDisabledTimer(0.0f),
      mUpdateTimer(0.0f),
      mTimeAttackDisabledTimer(0.0f),
      mStyle{},
      mNumStyles(0),
      mMonitor{},
      mNumMonitors(0),
      mPlayer(0),
      mInitialised(false)
{
    IVehicle* vehicle = GetVehicle();
    // Listens on the vehicle's simable, or on the behaviour's own owner when there is no vehicle.
    ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : GetIOwner();
    // Collisions reach it only inside a running simulation.
    if (simable != nullptr && Sim::Internal::CDispatcher::Exists())
        Sim::Collision::AddListener(this, simable, "Identifier");
}

StyleIdentifier::~StyleIdentifier()
{
    // The listener is removed before Cleanup, so no collision can arrive while the monitors are
    // being deleted.
    if (Sim::Internal::CDispatcher::Exists()) Sim::Collision::RemoveListener(this);
    Cleanup();
}

// Safe to call on every step: it returns at once when the checks exist, and otherwise tries again
// until the car has a player with a valid settings index.
bool StyleIdentifier::Initialise()
{
    if (mInitialised) return true;
    IVehicle* vehicle = GetVehicle();
    ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
    ISimable* owner = simable != nullptr ? simable->GetOwner() : nullptr;
    IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    if (player == nullptr) return false;
    mPlayer = player->GetSettingsIndex();
    if (mPlayer < 0) return false;
    // The checks run in this order. Drift and Air look up the racer's car as they are built, so
    // mPlayer has to be set first.
    mStyle[0] = new (kMemCategory_Physics, "Style::Drift", 0) Style::Drift(mPlayer);
    mStyle[1] = new (kMemCategory_Physics, "Style::Air", 0) Style::Air(mPlayer);
    mStyle[2] = new (kMemCategory_Physics, "Style::Draft", 0) Style::Draft(mPlayer);
    mStyle[3] = new (kMemCategory_Physics, "Style::Boost", 0) Style::Boost(mPlayer);
    mNumStyles = kNumStyles;
    mInitialised = true;
    return true;
}

// Discards runs in progress without reporting them. The counts go back to zero, so a second call
// deletes nothing, and clearing mInitialised makes the next step rebuild the checks. The timers
// and mPlayer keep their values.
void StyleIdentifier::Cleanup()
{
    for (unsigned int i = 0; i < mNumMonitors; ++i) {
        delete mMonitor[i];
        mMonitor[i] = nullptr;
    }
    for (unsigned int i = 0; i < mNumStyles; ++i) {
        delete mStyle[i];
        mStyle[i] = nullptr;
    }
    mNumMonitors = mNumStyles = 0;
    mInitialised = false;
}

void StyleIdentifier::OnTaskSimulate(float dT)
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr) return;
    GRacerInfo* racer = race->GetRacerInfo(mPlayer);
    if (racer != nullptr && racer->IsFinishReason(kFinishReason_Completed)) return;

    RUrTheZone* itz = RUrTheZone::Get(mPlayer);
    if (itz != nullptr && itz->ShouldReset()) {
        // The request is acknowledged first; Reset then deletes the checks, and Initialise below
        // recreates them in this same step.
        itz->ResetDone();
        Reset();
    }
    if (!Initialise()) return;

    mUpdateTimer += dT;
    if (mUpdateTimer < kUpdateTime) return;
    // The checks receive the time actually gathered, not a fixed 0.1 s: steps of 0.03 s trigger an
    // update at 0.12 s, and nothing is carried over to the next one.
    const float dt = mUpdateTimer;
    mUpdateTimer = 0.0f;

    // Counted down ahead of the pause below, so the penalty cooldown keeps running while scoring
    // is stopped.
    if (mTimeAttackDisabledTimer > 0.0f) mTimeAttackDisabledTimer -= dt;
    for (unsigned int i = 0; i < mNumMonitors; ++i) mMonitor[i]->Update(GetVehicle(), dt);
    // The update that uses up the pause still returns: with updates of 0.12 s, 1.5 s lasts 13 of
    // them and scoring resumes on the 14th. A run open at the hit stays open and continues or ends
    // then.
    if (mDisabledTimer > 0.0f) {
        mDisabledTimer -= dt;
        return;
    }

    // Looked up again because Initialise may just have set mPlayer.
    racer = race->GetRacerInfo(mPlayer);
    bool isGoingWrongWay = false;
    float dist = 0.0f;
    ISimable* simable = racer != nullptr ? racer->mIsimable : nullptr;
    ISuspension* suspension = nullptr;
    ITransmission* transmission = nullptr;
    if (simable != nullptr && simable->QueryInterface(&suspension) && simable->QueryInterface(&transmission)) {
        const bool reversing = transmission->IsReversing();
        // True when exactly one of the two holds. A car facing backwards and reversing is moving
        // the right way, while one facing forwards and reversing is not.
        isGoingWrongWay = (racer->mTimeFacingWrongWay > 0.0f && !reversing) ||
                          (racer->mTimeFacingWrongWay <= 0.0f && reversing);
        if (!isGoingWrongWay) {
            UMath::Vector3 velocity;
            simable->GetLinearVelocity(velocity);
            // Present speed times the gathered time, so 50 units per second over 0.12 s is 6. The
            // distance stays 0 when going the wrong way or when the car lacks one of the
            // interfaces.
            dist = dt * std::sqrt(VU0_v3lengthsquare(velocity));
        }
    }

    // The checks are skipped altogether for an eliminated racer, so a run open at that moment is
    // not reported.
    const bool eliminated = CurrentRaceType() == kRaceType_EliminationRace && racer != nullptr && racer->IsEliminated();
    if (!eliminated)
        for (unsigned int i = 0; i < mNumStyles; ++i) mStyle[i]->CheckStyle(dt, dist, isGoingWrongWay);
    // Undoes the switch-off made in OnCollision; it is reached only once the pause is over.
    if (itz != nullptr) itz->EnableFlasher(true);
}

void StyleIdentifier::OnCollision(const Sim::Collision::Info& info)
{
    // Touching the ground must not count as a hit, or every landing would pause the scoring.
    if (info.type == Sim::Collision::Info::GROUND) return;
    // Tested before the pause is set and independent of it, so a prop can cost time even while
    // scoring is already stopped.
    if (info.type == Sim::Collision::Info::OBJECT && CurrentRaceType() == kRaceType_TimeAttack &&
        mTimeAttackDisabledTimer <= 0.0f)
        TimeAttackCollideWithSmackable(info.objB != nullptr ? ISimable::FindInstance(info.objB) : nullptr);
    if (info.type != Sim::Collision::Info::WORLD && info.type != Sim::Collision::Info::OBJECT) return;
    if (RUrTheZone* itz = RUrTheZone::Get(mPlayer)) itz->EnableFlasher(false);
    // Set anew rather than added to, so repeated hits hold the pause at 1.5 s from the last one.
    mDisabledTimer = kCollisionPause;
    for (unsigned int i = 0; i < mNumMonitors; ++i) mMonitor[i]->Reset();
}

void StyleIdentifier::TimeAttackCollideWithSmackable(ISimable* other)
{
    // SetSmackableHit comes last so that it is called only on smackable objects; a false result
    // means no penalty.
    if (other == nullptr || other->GetSimableType() != SIMABLE_SMACKABLE || !other->SetSmackableHit()) return;
    const GRaceStatus* race = GRaceStatus::fObj;
    const GRaceParameters* parms = race != nullptr ? race->mRaceParms : nullptr;
    if (parms == nullptr) return;
    IModel* model = other->GetModel();
    ISceneryModel* scenery = nullptr;
    if (model == nullptr || !model->QueryInterface(&scenery)) return;
    // The scenery number ties the prop to the race: only props found in one of its enabled
    // selection sets are penalised.
    const int number = static_cast<int>(scenery->GetOverrideInfoNumber());

    for (int i = 0; i < parms->GetEnabledSelectionSetCount(); ++i) {
        const char* name = parms->GetEnabledSelectionSetName(i);
        const SceneryGroup* group = name != nullptr ? FindSceneryGroup(bStringHash(name)) : nullptr;
        // An unnamed or unknown set is passed over and the search goes on with the next.
        if (group == nullptr || !group->ContainsOverrideInfoNumber(number)) continue;

        const RUrTheZone* itz = RUrTheZone::Get(mPlayer);
        // Without a zone record both values are 0, so the hit adds no time and starts no cooldown,
        // but the message is still sent.
        const float cooldown = itz != nullptr ? itz->mStyleAttribs.TimeAttackHitCooldown() : 0.0f;
        const float penalty = itz != nullptr ? itz->mStyleAttribs.TimeAttackHitPenalty() : 0.0f;
        mTimeAttackDisabledTimer = cooldown;
        if (GRacerInfo* racer = GRaceStatus::fObj->GetRacerInfo(mPlayer)) racer->AddTimePenalty(penalty);
        // The localised text is data, never a format, and is cut to the buffer.
        char text[kTextSize];
        bSNPrintf(text, sizeof(text), "%s", GetLocalizedString(kPenaltyText));
        new (EventSys::Event::Allocate(sizeof(EFlasherGeneric), 0))
            EFlasherGeneric(mPlayer, text, 0, static_cast<int>(bStringHashUpper("HEAT")), 1, 2, 3);
        // Stops at the first matching set, so a prop listed in two sets is charged once per hit.
        return;
    }
}
