// The goal classes: each adds its actions in a fixed order and, except the
// empty goal, picks its first running action at once.
#pragma once

#include "ai/AIGoal.h"

// A goal made from a fixed list of action names.
class AIGoalFixed : public AIGoal {
public:
    AIGoalFixed(ISimable* owner, const char* const* actions, int count, bool choose);
};

#define AI_GOAL_CLASS(name)                      \
    class name : public AIGoalFixed {            \
    public:                                      \
        explicit name(ISimable* owner);          \
        static AIGoal* Construct(ISimable* owner); \
    };
AI_GOAL_CLASS(AIGoalNone)
AI_GOAL_CLASS(AIGoalTraffic)
AI_GOAL_CLASS(AIGoalTrafficSimple)
AI_GOAL_CLASS(AIGoalWaterTruck)
AI_GOAL_CLASS(AIGoalPatrol)
AI_GOAL_CLASS(AIGoalPursuit)
AI_GOAL_CLASS(AIGoalPursuitAndPit)
AI_GOAL_CLASS(AIGoalPursuitAndSideRam)
AI_GOAL_CLASS(AIGoalPursuitAndNosRam)
AI_GOAL_CLASS(AIGoalPursuitAndBlock)
AI_GOAL_CLASS(AIGoalPursuitAndBlockHandbrake)
AI_GOAL_CLASS(AIGoalPursuitAndBlockNoFollow)
AI_GOAL_CLASS(AIGoalBotherFirstRacer)
AI_GOAL_CLASS(AIGoalStopShort)
AI_GOAL_CLASS(AIGoalPit)
AI_GOAL_CLASS(AIGoalPullOver)
AI_GOAL_CLASS(AIGoalStaticRoadBlock)
AI_GOAL_CLASS(AIGoalDragRacing)
AI_GOAL_CLASS(AIGoalHeliRoadBlock)
AI_GOAL_CLASS(AIGoalHeliPursuit)
#undef AI_GOAL_CLASS

// The racer's goal: the racing line, then each feature its switch allows.
class AIGoalRacer : public AIGoal {
public:
    explicit AIGoalRacer(ISimable* owner);
    static AIGoal* Construct(ISimable* owner);

    static bool bWantGetUnstuck;
    static bool bWantUsePickup;
    static bool bWantGatherPickup;
    static bool bWantWarmUp;
    static bool bWantDraft;
    static bool bWantNosRam;
    static bool bWantPowerslide;
    static bool bWantSideRam;
    static bool bWantOvertakeBlock;
};
