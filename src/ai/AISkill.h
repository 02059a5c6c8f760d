// The AI opponents' skills: each is one value of the driver's AI profile.
#pragma once

// Numbers the AI skills from 0 in declaration order, which makes the closing kAISkill_Num their
// count, 22. A new skill must stand before that entry, and inserting one in the middle shifts the
// value of those after it.
enum AISkill : int {
    kAISkill_BoostSkill = 0,
    kAISkill_SideRamDelay,
    kAISkill_DraftSkill,
    kAISkill_PickUpGatherSkill,
    kAISkill_DriftSkill,
    kAISkill_AIBoostBonusForDrifting,
    kAISkill_PickUpUsageDelay,
    kAISkill_SideRamSkill,
    kAISkill_ShortcutSkill,
    kAISkill_NosRamSkill,
    kAISkill_SpeedSkill,
    kAISkill_MinimumCapacityToBoost,
    kAISkill_StartUpBoostSkill,
    kAISkill_EndOfRaceBoostDistance,
    kAISkill_FinalBoostDistance,
    kAISkill_OvertakeBlockSkill,
    kAISkill_SimultaneousBoosts,
    kAISkill_OvertakeBlockDuration,
    kAISkill_GearChangingSkill,
    kAISkill_OvertakeBlockIntervals,
    kAISkill_TrafficAvoidanceSkill,
    kAISkill_EngineBlowSkill,
    kAISkill_Num,
};
