// How hard the AI racers drive (their profiles and catch-up) and how likely
// the second-placed car is to take the lead, which the music follows.
#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/Instance.h"
#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "frontend/FEManagerServices.h"
#include "gameplay/GAIRacerPackages.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRuntimeInstance.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

namespace {

constexpr int kDALCareerEvent = 3011;
// The take-over limits are compared with speeds in miles per hour; 10 metres per second come to
// about 22.4.
constexpr float kMetresPerSecondToMph = 2.23699f;

// The integer `AIProfile` of an attribute binding, 0 when missing. The
// attribute is known by its key alone.
constexpr unsigned int kAIProfileKey = 0x58e998e2u;
int ReadAIProfile(const Attrib::Instance& instance)
{
    const void* p = instance.GetAttributePointer(kAIProfileKey, 0);
    return p != nullptr ? *static_cast<const int*>(p) : 0;
}

// A missing collection gives 0, the same as a collection without the attribute, so callers can't
// tell the two apart.
int AIProfileOfCollection(const char* name)
{
    Attrib::Collection* c = Attrib::FindCollection(Attrib::StringToKey("aiprofile"), Attrib::StringToKey(name));
    return c != nullptr ? ReadAIProfile(Attrib::Instance(c, 0)) : 0;
}

}  // namespace

// In a career event the profile in the character's own record stands. Otherwise it is replaced by
// one picked for the race type and the racer's place in the field, then raised by the player's
// skill setting. The racer needs its car first, as the profile is stored in the car's AI.
void GRaceStatus::InitRacerAIProfile(int racerIndex)
{
    GRacerInfo& racer = mRacerInfo[racerIndex];
    if (racer.mGameCharacter == nullptr || racer.GetIsHuman()) return;
    IVehicleAI* ai = UCOM::QueryInterface<IVehicleAI>(racer.mIsimable);
    if (ai == nullptr) {
        bAssertMsg(false, "false");
        return;
    }
    int profile = ReadAIProfile(*racer.mGameCharacter);
    int career = 0;
    // A failed lookup and a stored zero both count as no career event.
    if (!gTheDALManager.GetInt(kDALCareerEvent, career) || career == 0) {
        int type = kRaceType_None;
        // The stored race type comes first, looked up by the event's hash, or -1 without race
        // parameters. The parameters' own type is the fallback.
        if (!gTheDALManager.GetInt(DALManager::kEventInterface, type, mRaceParms != nullptr ? static_cast<int>(mRaceParms->GetEventHash()) : -1))
            type = mRaceParms != nullptr ? mRaceParms->GetRaceType() : kRaceType_None;
        if (type == kRaceType_Drag) {
            static const char* const kDragProfiles[] = {"3rddrag_easy", "2nddrag_easy", "1stdrag_easy"};
            bAssertMsg(racerIndex >= 1 && racerIndex <= 3, "0");
            // Index 0 has no drag profile; index 2 takes the middle name. Any other index leaves
            // before SetAIProfile, so the AI keeps the profile it had.
            if (racerIndex < 1 || racerIndex > 3) return;
            profile = AIProfileOfCollection(kDragProfiles[racerIndex - 1]);
        } else {
            int local = 1;
            gTheDALManager.GetInt(DALManager::kNumLocalRacers, local);
            const int opponents = mRaceParms != nullptr ? static_cast<int>(mRaceParms->GetNumOpponents()) : 0;
            // Subtracting the local players turns the racer index into an opponent number: with
            // two of them, racer 2 is opponent 0. This relies on the local players holding the
            // lowest indexes.
            Attrib::Collection* c = FindAIRacerProfile(opponents, racerIndex - local);
            profile = c != nullptr ? ReadAIProfile(Attrib::Instance(c, 0)) : 0;
        }
        GlobalProfile* global = FEManager::mInstance != nullptr ? FEManager::mInstance->GetGlobalProfile() : nullptr;
        // The range test guards the settings table. A type outside it, or no global profile,
        // counts as skill 0 and adds nothing. Drag profiles are raised here as well.
        const int skill = global != nullptr && type >= 0 && type < GlobalProfile::kNumRaceTypes
                              ? global->mQuickRaceSettings[type].AISkill
                              : 0;
        // The top skill setting jumps four profiles, not two.
        profile += skill == 1 ? 1 : skill == 2 ? 4 : 0;
    }
    ai->SetAIProfile(static_cast<GRace::AIRacerProfile>(profile));
}

// The chance is zeroed first, so each early return below means that no change of lead is in sight.
void GRaceStatus::UpdateTakeOverProbability()
{
    mTakeOverProb = 0.0f;
    GRacerInfo* leader = GetRacerInfoAtRanking(1);
    GRacerInfo* second = GetRacerInfoAtRanking(2);
    if (leader == nullptr || second == nullptr) return;
    mTakeOverRacerIdx = second->mIndex;
    const float lowest = mSettingskAttrib.TakeOverMinAdvantage();
    const float highest = mSettingskAttrib.TakeOverMaxAdvantage();
    const float largestGap = mSettingskAttrib.TakeOverMaxGap();
    const float gap = leader->mRaceDistanceCompleted - second->mRaceDistanceCompleted;
    if (gap >= largestGap) return;
    if (leader->mIsimable == nullptr || second->mIsimable == nullptr) return;
    const IVehicle* a = UCOM::QueryInterface<IVehicle>(leader->mIsimable);
    const IVehicle* b = UCOM::QueryInterface<IVehicle>(second->mIsimable);
    // A car without a vehicle interface counts as -1, so two such cars have an advantage of 0.
    const float leaderSpeed = a != nullptr ? a->GetSpeed() * kMetresPerSecondToMph : -1.0f;
    const float secondSpeed = b != nullptr ? b->GetSpeed() * kMetresPerSecondToMph : -1.0f;
    const float advantage = secondSpeed - leaderSpeed;
    if (advantage < lowest || advantage > highest) return;
    // Speed advantage weighs three quarters and closeness one quarter. Where Ramp runs evenly from
    // 0 to 1, an advantage of 10 with a highest of 20, and a gap of 25 with a largest of 100, give
    // 0.75 * 0.5 + 0.25 * 0.75 = 0.5625.
    mTakeOverProb = 0.75f * UMath::Ramp(advantage, 0.0f, highest) + 0.25f * (1.0f - UMath::Ramp(gap, 0.0f, largestGap));
}

bool GRaceStatus::GetTakeOverProbability(int& racerIdx, float& prob) const
{
    // The exact comparison works because UpdateTakeOverProbability stores a plain zero when it
    // gives up. Both outputs are then left untouched.
    if (mTakeOverProb == 0.0f) return false;
    racerIdx = mTakeOverRacerIdx;
    prob = mTakeOverProb;
    return true;
}

// Copies the catch-up settings from the profile the car's AI is using now, for DCBSkill to work
// on. On false the caller's struct is unchanged.
bool GRaceStatus::GetDCBProfile(ISimable* simable, DCBProfile& profile)
{
    IVehicleAI* ai = UCOM::QueryInterface<IVehicleAI>(simable);
    const Attrib::Collection* collection = ai != nullptr ? ai->GetAIProfileCollection() : nullptr;
    if (collection == nullptr) return false;
    const Attrib::Gen::aiprofile attributes(const_cast<Attrib::Collection*>(collection), 0);
    const unsigned int n = attributes.Num_DCBDistanceLimiter();
    // Limits beyond the array's size are dropped. Entries past numLimits aren't written, so
    // readers must stop there.
    profile.numLimits = static_cast<int>(n < DCBProfile::kMaxLimits ? n : DCBProfile::kMaxLimits);
    for (int i = 0; i < profile.numLimits; ++i) profile.limits[i] = attributes.DCBDistanceLimiter(static_cast<unsigned int>(i));
    profile.DCBMaxDistance = attributes.DCBMaxDistance();
    profile.DCBBehindScale = attributes.DCBBehindScale();
    profile.DCBAheadScale = attributes.DCBAheadScale();
    return true;
}

// Returns how strongly a racer should catch up or hold back: positive when it is short of the
// wanted distance, negative when it is past it.
float GRaceStatus::DCBSkill(const DCBProfile& profile, float percent, float humanDistance, float ownDistance)
{
    float desired = 0.0f;
    for (int i = 0; i < profile.numLimits && i < DCBProfile::kMaxLimits; ++i) {
        const DCBLimit& limit = profile.limits[i];
        bAssertMsg(limit.RacePercentageValidUpTo >= 0.0f && limit.RacePercentageValidUpTo <= 100.0f,
                   "RacePercentageValidUpTo in 0..100");
        // The first limit above percent wins, so the limits have to be in rising order. With
        // limits at 50 and 100, a percent of 50 already uses the second; at 100 none fits and the
        // desired distance stays 0.
        if (percent >= limit.RacePercentageValidUpTo) continue;
        const float previous = i > 0 ? profile.limits[i - 1].DesiredDistance : 0.0f;
        // percent is below the limit here, so for a percent from 0 up the divisor can't be zero.
        desired = limit.Interpolate ? UMath::Lerp(previous, limit.DesiredDistance, percent / limit.RacePercentageValidUpTo)
                                    : limit.DesiredDistance;
        break;
    }
    const float m = profile.DCBMaxDistance;
    bAssertMsg(m != 0.0f, "fDCBMaxDistance");
    if (m == 0.0f) return 0.0f;
    // With the human at 1000, a desired 50, the racer at 950 and a maximum of 200, delta is 100
    // and the result is half of DCBBehindScale. With the racer at 1300, delta is -250, held at
    // -200, and the result is minus the whole DCBAheadScale.
    const float delta = humanDistance + desired - ownDistance;
    const float x = delta < -m ? -m : delta > m ? m : delta;
    return (x / m) * (x > 0.0f ? profile.DCBBehindScale : profile.DCBAheadScale);
}
