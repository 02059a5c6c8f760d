// The AI racers' profile names.
#include "gameplay/GRaceAIProfiles.h"

namespace GRace {

// Turns a profile number into its name by indexing a fixed table, so the names must stand in the
// same order as the profile values. A number outside the table gives null, which callers have to
// expect.
const char* AIRacerProfileName(int profile)
{
    // The count fixes the size: one name too many does not compile, but one too few would leave a
    // null entry at the end.
    static const char* const kNames[kAIRacerProfile_Count] = {
        "SlowFriendly", "SlowNeutral", "SlowRival", "MediumSlowFriendly",
        "MediumSlowNeutral", "MediumSlowRival", "MediumFriendly", "MediumNeutral",
        "MediumRival", "MediumFastFriendly", "MediumFastNeutral", "MediumFastRival",
        "FastFriendly", "FastNeutral", "FastRival", "VeryFastFriendly",
        "VeryFastNeutral", "VeryFastRival", "CopTier1", "CopTier2",
        "CopTier3", "SlowDrag", "MediumDrag", "FastDrag",
        "AfterRace", "1st_veryeasy", "1st_easy", "1st_medium",
        "1st_hard", "1st_veryhard", "1stdrag_easy", "1stdrag_medium",
        "1stdrag_hard", "2nd_veryeasy", "2nd_easy", "2nd_medium",
        "2nd_hard", "2nd_veryhard", "2nddrag_easy", "2nddrag_medium",
        "2nddrag_hard", "3rd_veryeasy", "3rd_easy", "3rd_medium",
        "3rd_hard", "3rd_veryhard", "3rddrag_easy", "3rddrag_medium",
        "3rddrag_hard", "4th_veryeasy", "4th_easy", "4th_medium",
        "4th_hard", "4th_veryhard", "5th_veryeasy", "5th_easy",
        "5th_medium", "5th_hard", "5th_veryhard", "6th_veryeasy",
        "6th_easy", "6th_medium", "6th_hard", "6th_veryhard",
        "7th_veryeasy", "7th_easy", "7th_medium", "7th_hard",
        "7th_veryhard",
    };
    // For example, 0 gives "SlowFriendly" and 18 gives "CopTier1", while -1 and the count itself
    // give null.
    return profile >= 0 && profile < kAIRacerProfile_Count ? kNames[profile] : nullptr;
}

}  // namespace GRace
