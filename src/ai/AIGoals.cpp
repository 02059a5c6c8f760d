// The goal classes and the actions each one holds, in order of addition.
#include "ai/AIGoals.h"

#include "core/memory/MemoryOperators.h"

// The names are added in table order, and that order settles ties: when nothing is running yet,
// ChooseAction takes the attemptable action with the highest score, and of equals the one added
// last. A name that no factory knows is left out, so the goal may hold fewer actions than count.
AIGoalFixed::AIGoalFixed(ISimable* owner, const char* const* actions, int count, bool choose) : AIGoal(owner)
{
    // All actions must be in before the choice, or a later one with a higher score would miss it.
    // The choice also calls BeginAction on the winner, so the owner must be ready for that while
    // its goal is still being constructed.
    for (int i = 0; i < count; ++i) AddAction(actions[i]);
    // A goal always has a running action from the start.
    if (choose) ChooseAction(0.0f);
}

// Each use defines a name table, the constructor that passes it on, and the Construct function
// that allocates the goal in the AI memory category. The count comes from sizeof, so an action can
// be added to a row without changing a number. The table's name is built from the goal's, which
// lets the second macro further down reuse it for another goal.
#define AI_GOAL_ACTIONS(name, choose, ...)                                                              \
    namespace {                                                                                         \
    const char* const k##name##Actions[] = {__VA_ARGS__};                                               \
    }                                                                                                   \
    name::name(ISimable* owner)                                                                         \
        : AIGoalFixed(owner, k##name##Actions, sizeof(k##name##Actions) / sizeof(k##name##Actions[0]), choose) \
    {                                                                                                   \
    }                                                                                                   \
    AIGoal* name::Construct(ISimable* owner) { return new (kMemCategory_AI, #name, 0) name(owner); }

// With false, this goal has no running action after construction; the first Update picks one. The
// rows below pass true and choose at once.
AI_GOAL_ACTIONS(AIGoalNone, false, "AIActionNone")
AI_GOAL_ACTIONS(AIGoalTraffic, true, "AIActionTraffic", "AIActionGetUnstuck")
AI_GOAL_ACTIONS(AIGoalTrafficSimple, true, "AIActionTraffic")
AI_GOAL_ACTIONS(AIGoalWaterTruck, true, "AIActionNone", "AIActionScriptedWaterTruck")
AI_GOAL_ACTIONS(AIGoalPatrol, true, "AIActionTraffic", "AIActionTooDamaged")
AI_GOAL_ACTIONS(AIGoalPursuit, true, "AIActionPursuitRacer", "AIActionBustRacer", "AIActionGetUnstuck",
                "AIActionAirborne")
AI_GOAL_ACTIONS(AIGoalPursuitAndPit, true, "AIActionPursuitRacer", "AIActionPitRam", "AIActionGetUnstuck",
                "AIActionAirborne")
AI_GOAL_ACTIONS(AIGoalPursuitAndSideRam, true, "AIActionPursuitRacer", "AIActionSideRam", "AIActionGetUnstuck",
                "AIActionAirborne")
AI_GOAL_ACTIONS(AIGoalPursuitAndNosRam, true, "AIActionPursuitRacer", "AIActionNosRam", "AIActionGetUnstuck",
                "AIActionAirborne")
AI_GOAL_ACTIONS(AIGoalPursuitAndBlock, true, "AIActionPursuitRacer", "AIActionGetUnstuck", "AIActionAirborne",
                "AIActionBlockFront")
AI_GOAL_ACTIONS(AIGoalPursuitAndBlockHandbrake, true, "AIActionPursuitRacer", "AIActionGetUnstuck",
                "AIActionAirborne", "AIActionBlockFront_Handbrake")
AI_GOAL_ACTIONS(AIGoalPursuitAndBlockNoFollow, true, "AIActionPursuitRacer", "AIActionGetUnstuck",
                "AIActionAirborne", "AIActionBlockFront_NoFollow")
AI_GOAL_ACTIONS(AIGoalBotherFirstRacer, true, "AIActionBotherFirstRacer", "AIActionSideRam", "AIActionNosRam",
                "AIActionGetUnstuck")
AI_GOAL_ACTIONS(AIGoalStopShort, true, "AIActionStopShort", "AIActionTooDamaged", "AIActionGetUnstuck",
                "AIActionAirborne")
AI_GOAL_ACTIONS(AIGoalPit, true, "AIActionPitRam", "AIActionPursuitRacer")
AI_GOAL_ACTIONS(AIGoalPullOver, true, "AIActionRam", "AIActionPursuitOffRoad", "AIActionRace", "AIActionTooDamaged",
                "AIActionGetUnstuck", "AIActionAirborne")
AI_GOAL_ACTIONS(AIGoalStaticRoadBlock, true, "AIActionStaticRoadBlock")
AI_GOAL_ACTIONS(AIGoalDragRacing, true, "AIActionDrag", "AIActionWarmUp")
#undef AI_GOAL_ACTIONS

// A helicopter mans a roadblock and chases with the actions a car uses.
#define AI_GOAL_SAME_ACTIONS(name, as)                                                                 \
    name::name(ISimable* owner)                                                                         \
        : AIGoalFixed(owner, k##as##Actions, sizeof(k##as##Actions) / sizeof(k##as##Actions[0]), true) \
    {                                                                                                   \
    }                                                                                                   \
    AIGoal* name::Construct(ISimable* owner) { return new (kMemCategory_AI, #name, 0) name(owner); }

AI_GOAL_SAME_ACTIONS(AIGoalHeliRoadBlock, AIGoalStaticRoadBlock)
AI_GOAL_SAME_ACTIONS(AIGoalHeliPursuit, AIGoalPursuit)
#undef AI_GOAL_SAME_ACTIONS

bool AIGoalRacer::bWantGetUnstuck = true;
// The constructor reads these switches while it builds the list, so a change affects racer goals
// made afterwards and leaves the actions of an existing goal as they are. They are static, so one
// setting covers every racer.
bool AIGoalRacer::bWantUsePickup = true;
bool AIGoalRacer::bWantGatherPickup = true;
bool AIGoalRacer::bWantWarmUp = true;
bool AIGoalRacer::bWantDraft = true;
bool AIGoalRacer::bWantNosRam = true;
bool AIGoalRacer::bWantPowerslide = true;
bool AIGoalRacer::bWantSideRam = true;
bool AIGoalRacer::bWantOvertakeBlock = true;

// Holds at most ten actions, the race and nine optional ones, which fits within kMaxActions.
AIGoalRacer::AIGoalRacer(ISimable* owner) : AIGoal(owner)
{
    // Added without a switch, so racing stays available with every feature off. Being first, it
    // loses a tie in score to any later action that can be attempted.
    AddAction("AIActionRace");
    const struct {
        bool want;
        const char* action;
    } features[] = {
        {bWantGetUnstuck, "AIActionGetUnstuck"}, {bWantUsePickup, "AIActionUsePickUp"},
        {bWantGatherPickup, "AIActionGatherPickUp"}, {bWantWarmUp, "AIActionWarmUp"},
        {bWantDraft, "AIActionDraft"},           {bWantNosRam, "AIActionNosRam"},
        {bWantPowerslide, "AIActionPowerslide"}, {bWantSideRam, "AIActionSideRam"},
        {bWantOvertakeBlock, "AIActionBlockOvertake"},
    };
    // A feature that is off leaves no gap, so an action's index depends on the switches. With all
    // on and all names known, AIActionNosRam is at index 6; with drafting off it moves to 5. Look
    // actions up by name key rather than by a fixed index.
    for (const auto& f : features) {
        if (f.want) AddAction(f.action);
    }
    // Runs after the loop so that the optional actions compete for the first choice too.
    ChooseAction(0.0f);
}

// The goal is returned as a base pointer; AIGoal's virtual destructor lets it be deleted that way,
// and its actions go with it.
AIGoal* AIGoalRacer::Construct(ISimable* owner) { return new (kMemCategory_AI, "AIGoalRacer", 0) AIGoalRacer(owner); }
