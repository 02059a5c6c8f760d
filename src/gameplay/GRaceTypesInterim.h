// Race-gameplay enums that the simulation interfaces name.
// Interim: the least until race gameplay declares it.
#pragma once

namespace GRace {

// AI racer profiles; the cop tiers are the values other code names.
enum AIRacerProfile : int {
    kAIRacerProfile_CopTier1 = 18,
    kAIRacerProfile_CopTier2 = 19,
    kAIRacerProfile_CopTier3 = 20,
};

}  // namespace GRace
