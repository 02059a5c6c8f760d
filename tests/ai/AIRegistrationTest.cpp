// Every AI name the game creates by name has a prototype in its factory:
// activities, actions, drivers and goals.
#include <gtest/gtest.h>

#include <initializer_list>

#include "ai/AIAction.h"
#include "ai/AIGoal.h"
#include "core/com/UCOMFactory.h"
#include "physics/Behavior.h"
#include "physics/BehaviorParams.h"
#include "sim/SimTypes.h"
#include "sim/interfaces/IActivity.h"

namespace {

// Walks the factory's linked list of prototypes from its head and compares the stored signature
// with the name's hash, so nothing is created. An empty list gives false.
template <typename Factory>
bool Registered(const char* name)
{
    for (auto* p = Factory::Prototype::mHead(); p != nullptr; p = p->mTail)
        if (p->mSignature == UCrc32(name)) return true;
    return false;
}

template <typename Factory>
void ExpectRegistered(std::initializer_list<const char*> names)
{
    // A missing name does not stop the loop, so one run reports all the gaps.
    for (const char* name : names) EXPECT_TRUE(Registered<Factory>(name)) << name;
}

TEST(AIRegistration, EveryNameTheGameCreatesByNameHasAPrototype)
{
    // The template arguments pick the list that is searched: each combination is a factory of its
    // own with its own static head. They have to match the types used at registration exactly, or
    // the search runs through a different list and finds none of the names.
    ExpectRegistered<UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>>(
        {"AITrafficManager", "AICopManager", "AvoidableManager", "AIPursuit", "AIRoadBlock"});
    ExpectRegistered<UCOM::Factory<AIActionParams*, AIAction, UCrc32>>(
        {"AIActionTarget1stRacer", "AIActionNone",          "AIActionStunned",          "AIActionTooDamaged",
         "AIActionGetUnstuck",     "AIActionTraffic",       "AIActionPursuitOffRoad",   "AIActionHeadOnRam",
         "AIActionRam",            "AIActionNosRam",        "AIActionSideRam",          "AIActionPitRam",
         "AIActionAttack",         "AIActionStopShort",     "AIActionAirborne",         "AIActionJackKnife",
         "AIActionStaticRoadBlock", "AIActionRace",         "AIActionBotherFirstRacer", "AIActionPursuitRacer",
         "AIActionTutorialRacer",  "AIActionDrag",          "AIActionBlockOvertake",    "AIActionGatherPickUp",
         "AIActionUsePickUp",      "AIActionWarmUp",        "AIActionDraft",            "AIActionPowerslide",
         "AIActionBlockFront",     "AIActionBlockFront_NoFollow", "AIActionBlockFront_Handbrake",
         "AIActionScriptedWaterTruck", "AIActionBustRacer"});
    // Drivers are registered as behaviours, so they are looked up by the behaviour factory's
    // signature, not by one of the AI's own.
    ExpectRegistered<UCOM::Factory<const BehaviorParams&, Behavior, UCrc32>>(
        {"AIVehicleGhost", "AIVehicleEmpty", "AIVehicle", "AIVehicleCopCar", "AIVehicleHuman", "AIVehicleRacecar",
         "AIVehicleTraffic", "AIVehicleScripted"});
    ExpectRegistered<UCOM::Factory<ISimable*, AIGoal, UCrc32>>(
        {"AIGoalNone", "AIGoalTraffic", "AIGoalTrafficSimple", "AIGoalWaterTruck", "AIGoalPatrol", "AIGoalRacer",
         "AIGoalPursuit", "AIGoalPursuitAndPit", "AIGoalPursuitAndSideRam", "AIGoalPursuitAndNosRam",
         "AIGoalPursuitAndBlock", "AIGoalPursuitAndBlockHandbrake", "AIGoalPursuitAndBlockNoFollow",
         "AIGoalBotherFirstRacer", "AIGoalStopShort", "AIGoalPit", "AIGoalPullOver", "AIGoalStaticRoadBlock",
         "AIGoalDragRacing"});
    using GoalFactory = UCOM::Factory<ISimable*, AIGoal, UCrc32>;
    // Pins a name that is expected to be absent. Adding such a goal makes this fail, which is the
    // cue to look at the heavy-support ram that asks for it. It also shows that the search can
    // come back empty.
    EXPECT_FALSE(Registered<GoalFactory>("AIGoalHeadOnRam"))
        << "asked for by the heavy-support ram, made by no factory";
}

}  // namespace
