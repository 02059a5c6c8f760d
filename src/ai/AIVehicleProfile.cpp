// The driver's personality: rivalries with other racers, skills read from
// its AI profile, and the profile choice.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "ai/AIVehicle.h"
#include "core/random/bRandom.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IVehicle.h"

// Catch-up skill changes are a tuning switch, off unless turned on.
bool TwkEnableDynamicCompetitionBalancing = false;

// SetAIProfile indexes this table with the numeric value of GRace::AIRacerProfile, so the order
// must follow that enum. Too few names for kNumProfiles would leave null pointers at the end,
// which SetAIProfile would read through. Capitals are for reading only, since the name is
// lower-cased before it is hashed.
const char* const AIVehicle::kProfileNames[kNumProfiles] = {
    "SlowFriendly",   "SlowNeutral",    "SlowRival",       "MediumSlowFriendly", "MediumSlowNeutral",
    "MediumSlowRival", "MediumFriendly", "MediumNeutral",  "MediumRival",        "MediumFastFriendly",
    "MediumFastNeutral", "MediumFastRival", "FastFriendly", "FastNeutral",      "FastRival",
    "VeryFastFriendly", "VeryFastNeutral", "VeryFastRival", "CopTier1",          "CopTier2",
    "CopTier3",       "SlowDrag",       "MediumDrag",      "FastDrag",           "AfterRace",
    "1st_veryeasy",   "1st_easy",       "1st_medium",      "1st_hard",           "1st_veryhard",
    "1stdrag_easy",   "1stdrag_medium", "1stdrag_hard",    "2nd_veryeasy",       "2nd_easy",
    "2nd_medium",     "2nd_hard",       "2nd_veryhard",    "2nddrag_easy",       "2nddrag_medium",
    "2nddrag_hard",   "3rd_veryeasy",   "3rd_easy",        "3rd_medium",         "3rd_hard",
    "3rd_veryhard",   "3rddrag_easy",   "3rddrag_medium",  "3rddrag_hard",       "4th_veryeasy",
    "4th_easy",       "4th_medium",     "4th_hard",        "4th_veryhard",       "5th_veryeasy",
    "5th_easy",       "5th_medium",     "5th_hard",        "5th_veryhard",       "6th_veryeasy",
    "6th_easy",       "6th_medium",     "6th_hard",        "6th_veryhard",       "7th_veryeasy",
    "7th_easy",       "7th_medium",     "7th_hard",        "7th_veryhard",
};

namespace {

// Where each skill lies in the AI profile's layout.
constexpr unsigned int kSkillOffset[kAISkill_Num] = {
    0x5c,  // BoostSkill
    0x14,  // SideRamDelay
    0x4c,  // DraftSkill
    0x20,  // PickUpGatherSkill
    0x48,  // DriftSkill
    0x60,  // AIBoostBonusForDrifting
    0x1c,  // PickUpUsageDelay
    0x10,  // SideRamSkill
    0x18,  // ShortcutSkill
    0x30,  // NosRamSkill
    0x08,  // SpeedSkill
    0x34,  // MinimumCapacityToBoost
    0x04,  // StartUpBoostSkill
    0x44,  // EndOfRaceBoostDistance
    0x3c,  // FinalBoostDistance
    0x24,  // OvertakeBlockSkill
    0x0c,  // SimultaneousBoosts, an integer
    0x2c,  // OvertakeBlockDuration
    0x38,  // GearChangingSkill
    0x28,  // OvertakeBlockIntervals
    0x00,  // TrafficAvoidanceSkill
    0x40,  // EngineBlowSkill
};

// May be null, so the callers here test it before use.
GRaceStatus* RaceStatus() { return GRaceStatus::fObj; }

}  // namespace

// ---- rivalries ---------------------------------------------------------------------------

void AIVehicle::UpdateRivalries(float dt)
{
    for (int i = 0; i < kMaxRivals; ++i) {
        // A timer above zero marks an active rivalry. Skipping the expired ones makes mNumRivals
        // drop once per rivalry, on the step where its timer runs out.
        if (mRivalTimers[i] <= 0.0f) continue;
        mRivalTimers[i] -= dt;
        if (mRivalTimers[i] <= 0.0f) --mNumRivals;
    }
}

bool AIVehicle::IsRivalsWith(int racer) { return racer >= 0 && racer < kMaxRivals && mRivalTimers[racer] > 0.0f; }

int AIVehicle::NumRivalriesWith(int racer)
{
    // Gives 1 once a rivalry with this racer has been added and 0 before that. UpdateRivalries
    // does not lower mNumOfRivalries, so the answer outlasts the rivalry itself.
    return racer >= 0 && racer < kMaxRivals && mNumOfRivalries[racer] != 0;
}

bool AIVehicle::IsRivalsWith(ISimable* racer)
{
    // The index from GetRacerIndex goes unchecked into the int overload, which answers false for
    // one outside the table.
    return RaceStatus() != nullptr && IsRivalsWith(RaceStatus()->GetRacerIndex(racer));
}

int AIVehicle::NumRivalriesWith(ISimable* racer)
{
    return RaceStatus() != nullptr && NumRivalriesWith(RaceStatus()->GetRacerIndex(racer));
}

// Call it only when no rivalry with this racer is running, as both chance methods ensure. A second
// call would restart the one timer but raise mNumRivals twice, and expiry takes off just one.
void AIVehicle::AddRivalry(int racer)
{
    if (racer < 0 || racer >= kMaxRivals) return;
    mRivalTimers[racer] = mAIRacerProfile.RivalryDuration();
    ++mNumOfRivalries[racer];
    ++mNumRivals;
}

float AIVehicle::DamageTakenRatio()
{
    IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return 0.0f;
    GVehicleDamage* damage = vehicle->GetArcadeStatus().GetVehicleDamage();
    const float received = damage->GetTotalAmountOfDamageRecieved();
    const float caused = damage->GetTotalAmountOfDamageCaused();
    // A car that has caused no damage yet is wholly the victim once it has taken any.
    if (!(caused > 0.0f)) return received > 0.0f ? 1.0f : 0.0f;
    // Damage of 30 taken and 120 caused gives 0.25; taking as much as was caused, or more, gives
    // 1.
    return std::clamp(received / caused, 0.0f, 1.0f);
}

bool AIVehicle::RivalryOnRamChance(int racer, float impulse)
{
    if (racer < 0 || racer >= kMaxRivals) return false;
    if (mRivalTimers[racer] > 0.0f || impulse < mAIRacerProfile.RivalryMinRamImpulse()) return false;
    const float damageRatio = DamageTakenRatio();
    // With a ram chance of 0.5, a damage ratio of 0.25 and a factor of 2, the chance is 0.25. An
    // undamaged car gets 0 from this product, so only the repeat bonus can then start a rivalry.
    float chance = mAIRacerProfile.RivalryRamChance() * damageRatio * mAIRacerProfile.RivalryDamageFactor();
    // The bonus needs two earlier rivalries with this racer, so it first counts towards the third.
    if (mNumOfRivalries[racer] > 1) chance += mAIRacerProfile.RivalryRepeatBonus();
    if (chance > bRandom(1.0f)) {
        AddRivalry(racer);
        return true;
    }
    return false;
}

bool AIVehicle::RivalryOnCopTipoffChance(int racer)
{
    if (racer < 0 || racer >= kMaxRivals || mRivalTimers[racer] != 0.0f) return false;
    const float damageRatio = DamageTakenRatio();
    // The same sum as for a ram, with its own base chance and no minimum impulse.
    float chance = mAIRacerProfile.RivalryTipoffChance() * damageRatio * mAIRacerProfile.RivalryDamageFactor();
    if (mNumOfRivalries[racer] > 1) chance += mAIRacerProfile.RivalryRepeatBonus();
    if (chance > bRandom(1.0f)) {
        AddRivalry(racer);
        return true;
    }
    return false;
}

// ---- skills and profiles -----------------------------------------------------------------

float AIVehicle::GetSkill(AISkill skill, bool raw)
{
    // The order of the tests matters: the drafting rule comes before the human, range and layout
    // tests, so it gives 1 whatever skill is asked for.
    const IVehicle* vehicle = GetVehicle();
    const IVehicle* drafter = vehicle != nullptr ? vehicle->GetBeingDraftedBy() : nullptr;
    // A player drafting this car makes it drive its best.
    if (drafter != nullptr && drafter->GetDriverClass() == DRIVER_HUMAN) return 1.0f;

    // A human's car normally reads 0 for its skills; on the after-race profile it reads them like
    // an AI driver. IsValid() keeps an invalid profile from passing as that match.
    const bool afterRace = mAIRacerProfile.GetCollection() == mAfterRaceAIProfile.GetCollection() &&
                           mAIRacerProfile.IsValid();
    if (IsDriver(DRIVER_HUMAN) && !afterRace) return 0.0f;
    if (skill < 0 || skill >= kAISkill_Num) return 0.0f;

    const char* layout = static_cast<const char*>(mAIRacerProfile.GetLayoutPointer());
    if (layout == nullptr) return 0.0f;
    float value;
    // This one field is an integer. Copied straight into a float, a count of 2 would read as about
    // 2.8e-45, so it is converted after the copy. The offsets must match the record's real layout,
    // as nothing checks them here.
    if (skill == kAISkill_SimultaneousBoosts) {
        int count;
        std::memcpy(&count, layout + kSkillOffset[skill], sizeof(count));
        value = static_cast<float>(count);
    } else {
        std::memcpy(&value, layout + kSkillOffset[skill], sizeof(value));
    }

    // Balancing scales the skill in proportion: 0.6 with a DCB skill of 0.5 gives 0.9, and 0.8
    // would give 1.2 and is held at 1. Passing raw skips this step.
    if (!raw && TwkEnableDynamicCompetitionBalancing && !afterRace && RaceStatus() != nullptr) {
        if (const GRacerInfo* racer = RaceStatus()->GetRacerInfo(GetIOwner()))
            value = std::clamp(value + value * racer->GetDCBSkill(), 0.0f, 1.0f);
    }
    return value;
}

GRace::AIRacerProfile AIVehicle::GetAIProfile()
{
    // Reads the number stored in the profile record, not the one last passed to SetAIProfile, so
    // the two agree only if the record carries the same number.
    return static_cast<GRace::AIRacerProfile>(mAIRacerProfile.AIProfile());
}

void AIVehicle::SetAIProfile(GRace::AIRacerProfile profile)
{
    // Numbers outside the table (negative ones too) change nothing.
    const int p = static_cast<int>(profile);
    if (p < 0 || p >= kNumProfiles) return;
    char name[32];
    const char* source = kProfileNames[p];
    size_t n = 0;
    // The bound keeps one byte for the terminator. A name over 31 characters would be cut and hash
    // to another key, so new table entries must stay within that. The cast to unsigned char is
    // needed because tolower is undefined for negative values.
    for (; source[n] != '\0' && n + 1 < sizeof(name); ++n)
        name[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(source[n])));
    name[n] = '\0';
    mAIRacerProfile = Attrib::Gen::aiprofile(Attrib::StringToKey(name), 0);
}
