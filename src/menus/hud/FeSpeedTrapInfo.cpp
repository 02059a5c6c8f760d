// The speed-trap panel.
#include "menus/hud/FeSpeedTrapInfo.h"

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/umath/UMath.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"

namespace {
// Update prints two numbers into the panel: the race's gold target, converted when the player uses
// metric units, and the player's trap total, which is read for that player's index and only
// rounded, with no conversion here. The constructor must find the groups and strings first and
// prints a 0 total, which stands until the first update. Update expects a race with parameters to
// be set.
constexpr float kMphToKph = 1.60931f;

// A string and its shadow; the shadow only beside its string.
void FindValueStrings(const char* package, const char* name, const char* shadowName, FEString*& string, FEString*& shadow)
{
    string = HudUtil::FindTextAsSet(package, bStringHashUpper(name));
    if (string != nullptr) shadow = HudUtil::FindTextAsSet(package, bStringHashUpper(shadowName));
}
}  // namespace

FeSpeedTrapInfo::FeSpeedTrapInfo(const char* package, int playerNumber)
    : HudElement(package, HUD_SPEED_TRAP_INFO), mPlayerNumber(playerNumber)
{
    mSpeedTrapGroup = RegisterGroup(bStringHashUpper("SPEED_TRAP_GROUP"));
    mSpeedTargetGroup = RegisterGroup(bStringHashUpper("SPEED_TRAP_TARGET_GROUP"));
    FindValueStrings(package, "SPEED_TRAP_VALUE", "SPEED_TRAP_VALUE_SHADOW", mSpeedTrapTotal, mSpeedTrapTotalShadow);
    FindValueStrings(package, "SPEED_TRAP_TARGET_VALUE", "SPEED_TRAP_TARGET_VALUE_SHADOW", mSpeedTrapTarget,
                     mSpeedTrapTargetShadow);
    HudUtil::PrintNumber(mSpeedTrapTotal, mSpeedTrapTotalShadow, 0);
}

void FeSpeedTrapInfo::Update(IPlayer* player)
{
    const int index = HudUtil::PlayerIndex(player, mPlayerNumber);
    // The test for HIDE starts the SHOW scripts once, when staging ends, and not again on each
    // frame. The first group's script decides for both groups.
    if (HudUtil::ReadInt(HudUtil::kIdStaging, 0, index) == 0 && HudUtil::ScriptIs(mSpeedTrapGroup, "HIDE")) {
        HudUtil::RunScript(mSpeedTrapGroup, "SHOW", false);
        HudUtil::RunScript(mSpeedTargetGroup, "SHOW", false);
    }
    const GRaceParameters* raceParms = GRaceStatus::Exists() ? GRaceStatus::Get().mRaceParms : nullptr;
    bAssert(raceParms);
    // The gold target is kept in miles per hour.
    int target = static_cast<int>(raceParms->GetTargetGold());
    // The cast drops the fraction, so a target of 100 is shown as 160 in metric units.
    if (HudUtil::ReadInt(DALManager::kMetricUnits, 0) == 1) target = static_cast<int>(static_cast<float>(target) * kMphToKph);
    HudUtil::PrintNumber(mSpeedTrapTarget, mSpeedTrapTargetShadow, target);
    HudUtil::PrintNumber(mSpeedTrapTotal, mSpeedTrapTotalShadow,
                         UMath::RoundFloat(HudUtil::ReadFloat(HudUtil::kIdSpeedTrapTotal, 0.0f, index)));
}
