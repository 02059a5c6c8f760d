// The AI unit's start-up: every goal and driver made by name, the tuning
// curves and the fixed speeds.
#include "ai/AIActionBlockOvertake.h"
#include "ai/AIActionDrag.h"
#include "ai/AIActionRace.h"
#include "ai/AIActionStaticRoadBlock.h"
#include "ai/AIActionTraffic.h"
#include "ai/AIBlockActions.h"
#include "ai/AICopManager.h"
#include "ai/AIFallbackActions.h"
#include "ai/AIGoals.h"
#include "ai/AIOffRoadPursuit.h"
#include "ai/AIPickUpActions.h"
#include "ai/AIPoliceActions.h"
#include "ai/AIPursuit.h"
#include "ai/AIRaceVariantActions.h"
#include "ai/AIRamActions.h"
#include "ai/AIRacerActions.h"
#include "ai/AIRoadBlock.h"
#include "ai/AIScriptedActions.h"
#include "ai/AITrafficManager.h"
#include "ai/AITuningCurves.h"
#include "ai/AIVehicle.h"
#include "ai/AIVehicleCopCar.h"
#include "ai/AIVehicleHuman.h"
#include "ai/AIVehicleRacecar.h"
#include "ai/AIVehicleScripted.h"
#include "ai/AIVehicleTraffic.h"
#include "ai/AvoidableManager.h"
#include "core/math/bVector.h"
#include "core/umath/UMath.h"
#include "physics/PhysicsInfo.h"

namespace {

// The points below are plain constants, ready before any constructor runs, so the tables built
// from them further down can't see half-filled data. Being const they also stay private to this
// unit; other code reaches the curves through the Table and Graph objects alone.
const float kAiSpeedScale[] = {0.6f, 1.0f};
// The drag version shares the top value of 1.0 but starts at 0.85 instead of 0.6, so the low end
// of the curve holds a drag racer back less.
const float kAiSpeedScaleDrag[] = {0.85f, 1.0f};
const float kAiAccelScale[] = {0.5f, 1.0f};
const float kAiAccelScaleDrag[] = {0.82f, 1.0f};
// Four points that climb by about a third each time, from no change at 1.0 to double at 2.0.
const float kAiCatchupAccel[] = {1.0f, 1.33f, 1.66f, 2.0f};
const float kBestLineCornering[] = {0.34f, 0.99f};
// This curve falls as its input rises, from 1.0 to 0.3, unlike the other two-point scales here,
// which climb.
const float kSimpleCurveReduction[] = {1.0f, 0.3f};
const float kHumanNavLookAhead[] = {50.0f, 60.0f};
const float kHumanDragNavLookAhead[] = {7.0f, 30.0f};
// Three equal points make a flat curve: 0.5 at each of them. Changing just one gives the curve a
// slope.
const float kCatchupCheat[] = {0.5f, 0.5f, 0.5f};
// The three PID sets have ten points each and are all spread over 0 to 160, so the same index in
// each stands for the same input. Adding a point to one set, or changing one range, breaks that
// match. The proportional gain falls from 0.328 to 0.04 along the range.
const float kPidProportional[] = {0.328f, 0.22f, 0.148f, 0.115f, 0.09f, 0.074f, 0.057f, 0.049f, 0.043f, 0.04f};
// The derivative gain starts at zero, peaks at the second and third points and then eases off, so
// at the very bottom of the range this term adds nothing.
const float kPidDerivative[] = {0.0f,     0.075829f, 0.075829f, 0.073826f, 0.060403f,
                                0.04698f, 0.04698f,  0.040268f, 0.040268f, 0.040268f};
// The integral gain moves against the proportional one: it grows from 0.21 to 0.344 while the
// other shrinks.
const float kPidIntegral[] = {0.21f, 0.244f, 0.267f, 0.29f, 0.305f, 0.321f, 0.328f, 0.336f, 0.341f, 0.344f};
// Each entry carries its own input beside its output, so the points need not be evenly spaced,
// though here the inputs rise by 3 from 0 to 27. The outputs are zero or negative, falling to -10.
// Keep the inputs in rising order when adding a point.
const bVector2 kHeadingErrorModel[] = {{0, 0},         {3, -1},       {6, -2.05f},  {9, -3.5f},  {12, -4.94f},
                                       {15, -6.14f},   {18, -7.35f},  {21, -8.55f}, {24, -9.4f}, {27, -10.0f}};

// Takes the array by reference so that the compiler works out N; a curve can gain or lose points
// without a count to update. A bare pointer would not compile here, which rules out a wrong
// length.
template <int N>
Table MakeTable(const float (&points)[N], float min, float max)
{
    return Table(points, N, min, max);
}

using GoalFactory = UCOM::Factory<ISimable*, AIGoal, UCrc32>;
using BehaviorFactory = UCOM::Factory<const BehaviorParams&, Behavior, UCrc32>;
using ActionFactory = UCOM::Factory<AIActionParams*, AIAction, UCrc32>;

}  // namespace

// These objects are visible to the rest of the program and are set up during static
// initialisation. Their order against other units' static objects is not fixed, so a static
// constructor elsewhere must not read them.
Table AiSpeedScaleTable = MakeTable(kAiSpeedScale, 0.0f, 1.0f);
Table AiSpeedScaleTableDrag = MakeTable(kAiSpeedScaleDrag, 0.0f, 1.0f);
Table AiAccelScaleTable = MakeTable(kAiAccelScale, 0.0f, 1.0f);
Table AiAccelScaleTableDrag = MakeTable(kAiAccelScaleDrag, 0.0f, 1.0f);
Table AiCatchupAccel = MakeTable(kAiCatchupAccel, 0.0f, 1.0f);
Table AIBestLineCorneringScaleTable = MakeTable(kBestLineCornering, 0.0f, 1.0f);
Table SimplePhysicsCurveReduction = MakeTable(kSimpleCurveReduction, 0.0f, 1.0f);
// The two look-ahead tables take inputs from 0 to 100, not 0 to 1 like the scales above, so an
// input already scaled to 0 to 1 would stay at the near end of the curve.
Table HumanNavLookAheadTable = MakeTable(kHumanNavLookAhead, 0.0f, 100.0f);
Table HumanDragNavLookAheadTable = MakeTable(kHumanDragNavLookAhead, 0.0f, 100.0f);
Table CatchupCheatTable = MakeTable(kCatchupCheat, 0.0f, 1.0f);
Table PidProportionalTable = MakeTable(kPidProportional, 0.0f, 160.0f);
Table PidDerivativeTable = MakeTable(kPidDerivative, 0.0f, 160.0f);
Table PidIntegralTable = MakeTable(kPidIntegral, 0.0f, 160.0f);
// The division gives the number of pairs, ten at present, so the count follows the array.
Graph HeadingErrorModelGraph(kHeadingErrorModel, sizeof(kHeadingErrorModel) / sizeof(kHeadingErrorModel[0]));

// Two conversions from miles per hour are in use; each speed keeps its own.
float Tweak_CopMinimumSpeedTier1 = MPH2MPS(50.0f);
// The minimum drops by 10 mph with each tier: about 22.4, 17.9 and 13.4 m/s for tiers 1 to 3.
float Tweak_CopMinimumSpeedTier2 = MPH2MPS(40.0f);
float Tweak_CopMinimumSpeedTier3 = MPH2MPS(30.0f);
float Tweak_EndPursuitSpeed = MPH2MPS(30.0f);
// Held as a fraction, 0.9, despite the name, so it must not be divided by 100 again.
float Tweak_SlowPercentage = 0.9f;
// About 35.8 m/s once converted; the stored value is in metres per second, as for the other speeds
// here.
float COP_MIN_SPEED = UMath::Conversions::MPH2MPS(80.0f);
// About 3.35 m/s, a little over walking pace.
float BUST_RACER_IF_BELOW_SPEED = UMath::Conversions::MPH2MPS(7.5f);
// Lies midway between the two limits below, (120 + 200) / 2 = 160, so moving one limit alone takes
// it off centre.
float TrafficSpawnCenterDistance = 160.0f;
float TrafficMinSpawnDistance = 120.0f;
float TrafficMaxSpawnDistance = 200.0f;

namespace {

// No code can name these arrays from outside this unit, and none inside reads them: they take
// effect through the construction of their elements. The string is the key, hashed by UCrc32, and
// is not tied to the class name, so renaming a class leaves its key alone, while editing a string
// breaks whoever asks for the old one. The support plans for roadblocks, for instance, ask for
// "AIGoalPursuit" and "AIGoalStaticRoadBlock" by name.
const GoalFactory::Prototype kGoals[] = {
    {UCrc32("AIGoalNone"), AIGoalNone::Construct},
    {UCrc32("AIGoalTraffic"), AIGoalTraffic::Construct},
    {UCrc32("AIGoalTrafficSimple"), AIGoalTrafficSimple::Construct},
    {UCrc32("AIGoalWaterTruck"), AIGoalWaterTruck::Construct},
    {UCrc32("AIGoalPatrol"), AIGoalPatrol::Construct},
    {UCrc32("AIGoalRacer"), AIGoalRacer::Construct},
    {UCrc32("AIGoalPursuit"), AIGoalPursuit::Construct},
    {UCrc32("AIGoalPursuitAndPit"), AIGoalPursuitAndPit::Construct},
    {UCrc32("AIGoalPursuitAndSideRam"), AIGoalPursuitAndSideRam::Construct},
    {UCrc32("AIGoalPursuitAndNosRam"), AIGoalPursuitAndNosRam::Construct},
    {UCrc32("AIGoalPursuitAndBlock"), AIGoalPursuitAndBlock::Construct},
    {UCrc32("AIGoalPursuitAndBlockHandbrake"), AIGoalPursuitAndBlockHandbrake::Construct},
    {UCrc32("AIGoalPursuitAndBlockNoFollow"), AIGoalPursuitAndBlockNoFollow::Construct},
    {UCrc32("AIGoalBotherFirstRacer"), AIGoalBotherFirstRacer::Construct},
    {UCrc32("AIGoalStopShort"), AIGoalStopShort::Construct},
    {UCrc32("AIGoalPit"), AIGoalPit::Construct},
    {UCrc32("AIGoalPullOver"), AIGoalPullOver::Construct},
    {UCrc32("AIGoalStaticRoadBlock"), AIGoalStaticRoadBlock::Construct},
    {UCrc32("AIGoalDragRacing"), AIGoalDragRacing::Construct},
};

// Drivers go to the Behavior factory, a different type from the goals' factory, so a driver's name
// can't be found by asking for a goal. The Construct function has to fit the factory:
// BehaviorParams for drivers, a car for goals, AIActionParams for actions.
const BehaviorFactory::Prototype kDrivers[] = {
    {UCrc32("AIVehicleGhost"), AIVehicleGhost::Construct},
    {UCrc32("AIVehicleEmpty"), AIVehicleEmpty::Construct},
    {UCrc32("AIVehicle"), AIVehicle::Construct},
};

// The racing drivers.
const BehaviorFactory::Prototype kRacingDrivers[] = {
    {UCrc32("AIVehicleHuman"), AIVehicleHuman::Construct},
    {UCrc32("AIVehicleRacecar"), AIVehicleRacecar::Construct},
};

}  // namespace

// Traffic: the traffic car's driver and its one action.
namespace {

// The unnamed namespace blocks in this unit are all one and the same namespace, so each array
// needs a name of its own even though it sits in a separate block.
const BehaviorFactory::Prototype kTrafficDrivers[] = {
    {UCrc32("AIVehicleTraffic"), AIVehicleTraffic::Construct},
};

const ActionFactory::Prototype kTrafficActions[] = {
    {UCrc32("AIActionTraffic"), AIActionTraffic::Construct},
};

}  // namespace

// The police chase.
namespace {

// A single Prototype instead of an array, since there is one name to enter. The activities share
// one factory keyed by Sim::Param, filled here from four separate definitions.
const UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::Prototype kPursuitActivity(UCrc32("AIPursuit"),
                                                                                    AIPursuit::Construct);

}  // namespace

// The police manager of a race or of free roam.
namespace {

const UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::Prototype kCopManagerActivity(UCrc32("AICopManager"),
                                                                                      AICopManager::Construct);

}  // namespace

// The police: the police car driver, its bust and stop actions, and the
// helicopter's roadblock and chase goals.
namespace {

const BehaviorFactory::Prototype kPoliceDrivers[] = {
    {UCrc32("AIVehicleCopCar"), AIVehicleCopCar::Construct},
};

// These entries make the actions available by name; which goal uses them is not settled here.
const ActionFactory::Prototype kPoliceActions[] = {
    {UCrc32("AIActionStopShort"), AIActionStopShort::Construct},
    {UCrc32("AIActionJackKnife"), AIActionJackKnife::Construct},
    {UCrc32("AIActionBustRacer"), AIActionBustRacer::Construct},
};

const GoalFactory::Prototype kPoliceGoals[] = {
    {UCrc32("AIGoalHeliRoadBlock"), AIGoalHeliRoadBlock::Construct},
    {UCrc32("AIGoalHeliPursuit"), AIGoalHeliPursuit::Construct},
};

}  // namespace

// The racer's warm-up, draft and power-slide, and the fallbacks any goal may hold.
namespace {

const ActionFactory::Prototype kRacerActions[] = {
    {UCrc32("AIActionDraft"), AIActionDraft::Construct},
    {UCrc32("AIActionPowerslide"), AIActionPowerslide::Construct},
    {UCrc32("AIActionWarmUp"), AIActionWarmUp::Construct},
    {UCrc32("AIActionTarget1stRacer"), AIActionTarget1stRacer::Construct},
};

const ActionFactory::Prototype kFallbackActions[] = {
    {UCrc32("AIActionNone"), AIActionNone::Construct},
    {UCrc32("AIActionStunned"), AIActionStunned::Construct},
    {UCrc32("AIActionTooDamaged"), AIActionTooDamaged::Construct},
    {UCrc32("AIActionGetUnstuck"), AIActionGetUnstuck::Construct},
    {UCrc32("AIActionAirborne"), AIActionAirborne::Construct},
};

}  // namespace

// Racing on the racing line.
namespace {

const ActionFactory::Prototype kRaceActions[] = {
    {UCrc32("AIActionRace"), AIActionRace::Construct},
};

}  // namespace

// The special drivers on the racing line: the police chase, the leader's
// shadow and the tutorial opponent.
namespace {

const ActionFactory::Prototype kRaceVariantActions[] = {
    {UCrc32("AIActionPursuitRacer"), AIActionPursuitRacer::Construct},
    {UCrc32("AIActionBotherFirstRacer"), AIActionBotherFirstRacer::Construct},
    {UCrc32("AIActionTutorialRacer"), AIActionTutorialRacer::Construct},
};

}  // namespace

// Ramming: the side swipe, its police twin, the NOS charge, the pull-over
// ram, and the head-on charge and burst attack that no goal adds.
namespace {

// The PIT entry must use the derived class's own Construct. AIActionPitRam inherits its
// constructor and all behaviour from AIActionSideRam, so the two names differ in the type they are
// meant to build and not in how the ram is driven.
const ActionFactory::Prototype kRamActions[] = {
    {UCrc32("AIActionSideRam"), AIActionSideRam::Construct},
    {UCrc32("AIActionPitRam"), AIActionPitRam::Construct},
    {UCrc32("AIActionNosRam"), AIActionNosRam::Construct},
    {UCrc32("AIActionRam"), AIActionRam::Construct},
    {UCrc32("AIActionHeadOnRam"), AIActionHeadOnRam::Construct},
    {UCrc32("AIActionAttack"), AIActionAttack::Construct},
};

}  // namespace

// The racer's pick-up game, and getting in a chosen car's way.
namespace {

// The two suffixed names are full keys of their own, not options on "AIActionBlockFront": each
// hashes to a different value and leads to its own class.
const ActionFactory::Prototype kPickUpAndBlockActions[] = {
    {UCrc32("AIActionBlockOvertake"), AIActionBlockOvertake::Construct},
    {UCrc32("AIActionGatherPickUp"), AIActionGatherPickUp::Construct},
    {UCrc32("AIActionUsePickUp"), AIActionUsePickUp::Construct},
    {UCrc32("AIActionBlockFront"), AIActionBlockFront::Construct},
    {UCrc32("AIActionBlockFront_NoFollow"), AIActionBlockFront_NoFollow::Construct},
    {UCrc32("AIActionBlockFront_Handbrake"), AIActionBlockFront_Handbrake::Construct},
};

}  // namespace

// Drag racing.
namespace {

const ActionFactory::Prototype kDragActions[] = {
    {UCrc32("AIActionDrag"), AIActionDrag::Construct},
};

}  // namespace

// Traffic and the avoidance update.
namespace {

const UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::Prototype kTrafficActivities[] = {
    {UCrc32("AITrafficManager"), AITrafficManager::Construct},
    {UCrc32("AvoidableManager"), AvoidableManager::Construct},
};

}  // namespace

// Roadblocks: the roadblock activity and the standing cop's action.
namespace {

// RoadBlockDeploy::MakeRoadBlock looks up exactly this string in exactly this factory type, so
// both have to change together. A successful lookup can still give null, because
// AIRoadBlock::Construct refuses while eight roadblocks stand.
const UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::Prototype kRoadBlockActivity(UCrc32("AIRoadBlock"),
                                                                                      AIRoadBlock::Construct);

// An action, so it goes to a different factory from the roadblock activity above, although both
// serve the same scene.
const ActionFactory::Prototype kRoadBlockActions[] = {
    {UCrc32("AIActionStaticRoadBlock"), AIActionStaticRoadBlock::Construct},
};

}  // namespace

// The off-road chase.
namespace {

const ActionFactory::Prototype kOffRoadPursuitActions[] = {
    {UCrc32("AIActionPursuitOffRoad"), AIActionPursuitOffRoad::Construct},
};

}  // namespace

// Cars a mission script drives: their driver and the water truck's drive.
namespace {

// Mission-driven cars need a driver and an action, and these come from two factories, hence two
// arrays.
const BehaviorFactory::Prototype kScriptedDrivers[] = {
    {UCrc32("AIVehicleScripted"), AIVehicleScripted::Construct},
};

const ActionFactory::Prototype kScriptedActions[] = {
    {UCrc32("AIActionScriptedWaterTruck"), AIActionScriptedWaterTruck::Construct},
};

}  // namespace
