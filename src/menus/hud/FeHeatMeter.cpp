// The police heat meter.
#include "menus/hud/FeHeatMeter.h"

#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "frontend/feng/FEImage.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"
#include "sim/interfaces/IPlayer.h"

// Turns the car's heat into one of five steps and shows it on a row of images. Update does its
// work only in races with police, and past the level check only when the step has changed.
// mCurrentHeatLevel holds the step last shown, and the choice of flasher script and the early
// return both depend on it.
FeHeatMeter::FeHeatMeter(const char* package, int playerNumber) : HudElement(package, HUD_HEAT_METER), mPlayerNumber(playerNumber)
{
    mHeatGroup = RegisterGroup(bStringHashUpper("HEAT_INDICATOR_GROUP"));
    mHeatFlasherGroup = FE::Object::FindObject(package, bStringHashUpper("HEAT_INDICATOR_FLASHER"));
    // The images are found by numbered name, HEAT_METER_LVL_0 to HEAT_METER_LVL_4, so the
    // package's names must count from 0.
    for (int i = 0; i < kNumHeatLevels; ++i)
        mHeatLevels[i] = FE::Image::FindImage(package, static_cast<int>(FE::String::HashString("HEAT_METER_LVL_%d", i)));
}

void FeHeatMeter::Update(IPlayer* player)
{
    if (HudUtil::ReadInt(DALManager::kIsCopsInRace, 0) == 0) return;
    const int index = HudUtil::PlayerIndex(player, mPlayerNumber);
    const bool staging = HudUtil::ReadInt(HudUtil::kIdStaging, 0, index) != 0;
    if (!staging && HudUtil::ScriptIs(mHeatGroup, "HIDE")) HudUtil::RunScript(mHeatGroup, "SHOW", true);
    if (mHeatGroup == nullptr) return;
    const float heat = HudUtil::ReadFloat(HudUtil::kIdVehicleHeat, -1.0f, index);
    // Rounding up makes any heat above 0 count as a step: 0.41 gives 2.05 and so level 3, while
    // 1.0 gives level 5.
    const int level = static_cast<int>(std::ceil(static_cast<float>(kNumHeatLevels) * heat));
    // A step reached during staging is stored without its sound, and this return keeps the sound
    // from being made up later.
    if (level == mCurrentHeatLevel) return;
    // The last step is a new police badge.
    if (HudUtil::ShowHeatSteps(mHeatLevels, kNumHeatLevels, level) && !staging)
        HudUtil::PlaySound(Attrib::Hash::audio_pickup::key_add_police_badge, player != nullptr ? player->GetSimable() : nullptr);
    if (level == kNumHeatLevels && !HudUtil::ScriptIs(mHeatFlasherGroup, "HEAT_MAX"))
        HudUtil::RunScript(mHeatFlasherGroup, "HEAT_MAX", false);
    else
        HudUtil::RunScript(mHeatFlasherGroup, level > mCurrentHeatLevel ? "HEAT_GAIN" : "HEAT_LOSS", false);
    // Stored last, because the choice between HEAT_GAIN and HEAT_LOSS compares the new level with
    // the old one.
    mCurrentHeatLevel = level;
}
