// The nitrous bars and bottles.
#include "menus/hud/NitrousGauge.h"

#include <algorithm>
#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "frontend/feng/FEImage.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"

namespace {
// A bar's back image sits just behind its fill.
constexpr float kBackOffset = 0.98f;
// Loop lengths in script ticks: still, and at the fastest change.
constexpr float kSlowestLoop = 1200.0f;
// Taken off kSlowestLoop at the fastest rate: 1200 - 900 = 300, which is kFastestLoop, so the
// three values have to change together.
constexpr float kLoopRange = 900.0f;
constexpr int kFastestLoop = 300;
// The change of the total per frame that gives the fastest loop.
constexpr float kFastestRate = 0.008f;
}  // namespace

NitrousGauge::NitrousGauge(const char* package, int playerNumber)
    : HudElement(package, HUD_NITROUS), mPlayerNumber(playerNumber)
{
    mNosGroup = RegisterGroup(bStringHash("ZYL09_NOS_GROUP"));
    for (int i = 0; i < kNumBars; ++i) {
        mNosMeterBars[i] = HudUtil::FindMultiImage(package, FE::String::HashString("NOS_FILL_BAR_%d", i));
        mNosMeterBack[i] = HudUtil::FindMultiImage(package, FE::String::HashString("NOS_FILL_BACK_%d", i));
        mNosMeterContour[i] = FE::Object::FindObject(package, FE::String::HashString("NOS_FILL_CONTOUR_%d", i));
        mNosDamageBars[i] = FE::Image::FindImage(package, static_cast<int>(FE::String::HashString("NOS_FILL_DAMAGE_%d", i)));
    }
    // The loop scripts are looked up once and kept, so that their length can be changed every
    // frame without a search.
    for (int j = 0; j < kNumBottles; ++j) {
        FEObject* bottle = FE::Object::FindObject(package, FE::String::HashString("NOS_BACK_GROUP_%d", j));
        mNitroBottleAnimObjects[j] = bottle;
        if (bottle == nullptr) continue;
        mFillingLoopScript[j] = bottle->FindScript(bStringHashUpper("FILLING_LOOP"));
        mEmptyingLoopScript[j] = bottle->FindScript(bStringHashUpper("EMPTYING_LOOP"));
    }
}

void NitrousGauge::SetNitroBarAnims(int bar, const char* script)
{
    HudUtil::RunScript(mNosMeterBars[bar], script, true);
    HudUtil::RunScript(mNosMeterBack[bar], script, true);
}

void NitrousGauge::SetNitroBottleAnims(const char* script)
{
    for (int j = 0; j < kNumBottles; ++j)
        FE::Object::SetScript(pPackageName, FE::String::HashString("NOS_BACK_GROUP_%d", j), FEHashUpper(script), true);
}

void NitrousGauge::SetNitroBottleAnimRate(const char* loop)
{
    if (mNitroBottleAnimObjects[0] == nullptr) return;
    // A change per frame, as the bars move per frame.
    const int length = std::clamp(static_cast<int>(kSlowestLoop - kLoopRange * std::fabs(mNosUsageRate / kFastestRate)),
                                  kFastestLoop, static_cast<int>(kSlowestLoop));
    // Any name other than FILLING_LOOP selects the emptying scripts.
    FEScript* const* scripts = FEHashUpper(loop) == FEHashUpper("FILLING_LOOP") ? mFillingLoopScript : mEmptyingLoopScript;
    for (int j = 0; j < kNumBottles; ++j)
        if (scripts[j] != nullptr) scripts[j]->SetLength(length);
}

// Keeps one state per bar and starts scripts only when it changes. Being engaged comes before
// being full, and filling is what remains. The slides below are set every frame regardless of
// state.
void NitrousGauge::UpdateBar(int bar, int player)
{
    const float value = HudUtil::ReadFloat(HudUtil::kIdNosBarFill, 0.0f, player, bar);
    mNosBarValues[bar] = value;
    eNitroStates& state = mCurrBarState[bar];
    const eNitroStates was = state;
    if (HudUtil::ReadInt(HudUtil::kIdNosBarEngaged, 0, player, bar) != 0) {
        if (was != NS_EMPTYING) {
            SetNitroBarAnims(bar, "EMPTYING");
            // Pairs with the INTRO on becoming full: the contour leaves only if it had come in.
            if (was == NS_FULL) HudUtil::RunScript(mNosMeterContour[bar], "OUTRO", true);
            state = NS_EMPTYING;
        }
    } else if (value == 1.0f) {
        // Full means exactly 1.0; a fill of 0.999 still counts as filling.
        if (was != NS_FULL) {
            SetNitroBarAnims(bar, "FULL");
            HudUtil::RunScript(mNosMeterContour[bar], "INTRO", true);
            state = NS_FULL;
        }
    } else if (was != NS_FILLING) {
        // A bar marked NS_LOCKED also gets here, as it matches none of the other states.
        SetNitroBarAnims(bar, "FILLING");
        if (was == NS_FULL) HudUtil::RunScript(mNosMeterContour[bar], "OUTRO", true);
        state = NS_FILLING;
    }
    FE::Object::SetMultiImageHorizontalSlide(mNosMeterBars[bar], value, 0);
    // The back is offset from the fill and held between 1 and 2: a fill of 0.3 gives 1.28, while
    // an empty bar's 0.98 is raised to 1.
    FE::Object::SetMultiImageHorizontalSlide(mNosMeterBack[bar], std::clamp(value + kBackOffset, 1.0f, 2.0f), 0);

    FEImage* damage = mNosDamageBars[bar];
    if (damage == nullptr) return;
    if (HudUtil::ReadInt(HudUtil::kIdNosBarAvailable, 0, player, bar) == 0) {
        if (HudUtil::ScriptIs(damage, "HIDE")) HudUtil::RunScript(damage, "SHOW", true);
        // The flag makes the sound play once per break, not every frame. It is set even when there
        // is no leader car, so the sound is then left out, not delayed.
        if (!mIsNosBarDisabled[bar]) {
            mIsNosBarDisabled[bar] = true;
            if (ISimable* leader = HudUtil::LeaderCar())
                HudUtil::PlaySound(Attrib::Hash::audio_pickup::key_nitro_bar_broken, leader);
        }
    } else {
        if (HudUtil::ScriptIs(damage, "SHOW")) HudUtil::RunScript(damage, "HIDE", true);
        // Arms the sound again for the next time the bar becomes unavailable.
        mIsNosBarDisabled[bar] = false;
    }
}

// Picks the bottle animation from the sum of the bar fills and its change since the last frame.
// From 2.0 up the bottles are full and the rate is left alone.
void NitrousGauge::UpdateBottles(float total)
{
    if (total >= 2.0f) {
        if (mCurrNosState != NS_FULL) {
            SetNitroBottleAnims("FULL");
            mCurrNosState = NS_FULL;
        }
    } else {
        mNosUsageRate = total - mTotalNosValue;
        if (mNosUsageRate < 0.0f) {
            // The length is set every frame, but the animation starts only on a change of state,
            // so a running loop can change speed without being restarted.
            SetNitroBottleAnimRate("EMPTYING_LOOP");
            if (mCurrNosState != NS_EMPTYING) {
                SetNitroBottleAnims("EMPTYING");
                mCurrNosState = NS_EMPTYING;
            }
        } else if (mNosUsageRate > 0.0f) {
            SetNitroBottleAnimRate("FILLING_LOOP");
            if (mCurrNosState != NS_FILLING) {
                SetNitroBottleAnims("FILLING");
                mCurrNosState = NS_FILLING;
            }
        } else if (mCurrNosState != NS_IDLE) {
            SetNitroBottleAnims("IDLE");
            mCurrNosState = NS_IDLE;
        }
    }
    // Stored in the full state too, so the first frame below it measures a true change: 1.996
    // after 2.0 gives -0.004 and starts the emptying loop.
    mTotalNosValue = total;
}

void NitrousGauge::Update(IPlayer* player)
{
    const int index = HudUtil::PlayerIndex(player, mPlayerNumber);
    HudUtil::RunScript(mNosGroup, "SHOW", true);
    float total = 0.0f;
    // The bars go first, since reading them yields the total that the bottles need.
    for (int bar = 0; bar < kNumBars; ++bar) {
        UpdateBar(bar, index);
        total += mNosBarValues[bar];
    }
    // A locked second bar says so every frame; its state makes the next
    // frame's test run its bar script again.
    if (HudUtil::ReadInt(HudUtil::kIdSecondNosBarLocked, 0, index) != 0) {
        // Has to follow the bar loop, so that LOCKED is the last script started on this bar. The
        // bar's fill still counts in the total.
        HudUtil::RunScript(mNosMeterBars[1], "LOCKED", true);
        mCurrBarState[1] = NS_LOCKED;
    }
    UpdateBottles(total);
}
