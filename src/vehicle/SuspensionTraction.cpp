// Traction modes: each mode has six handling variables, and a change of mode
// can blend them over a time.
#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "sim/interfaces/ISimable.h"
#include "vehicle/Suspension.h"

namespace {

using TractionTable = const float& (Attrib::Gen::pvehicle::*)(unsigned int) const;

// Copies the handling variables of a traction mode into mTractionModeVars and blends them toward a
// second mode. SetTractionMode loads the first mode at once and arms the blend; UpdateTractionMode
// advances it by dt until the second mode becomes the current one. Both read through
// GetTractionModeVariable, which picks the player or AI accessors on each lookup. The mode's value
// indexes these arrays directly, so their rows must keep the order of ETractionMode.
constexpr TractionTable kPlayerTables[eTractionModeNum] = {
    &Attrib::Gen::pvehicle::TractionMode_Normal,           &Attrib::Gen::pvehicle::TractionMode_PowerslideInit,
    &Attrib::Gen::pvehicle::TractionMode_Powersliding,     &Attrib::Gen::pvehicle::TractionMode_Spinout,
    &Attrib::Gen::pvehicle::TractionMode_Busted,           &Attrib::Gen::pvehicle::TractionMode_WallCollisionAssist,
    &Attrib::Gen::pvehicle::TractionMode_WallCollisionDumbDrift,
};
constexpr TractionTable kAITables[eTractionModeNum] = {
    &Attrib::Gen::pvehicle::TractionModeAI_Normal,         &Attrib::Gen::pvehicle::TractionModeAI_PowerslideInit,
    &Attrib::Gen::pvehicle::TractionModeAI_Powersliding,   &Attrib::Gen::pvehicle::TractionModeAI_Spinout,
    &Attrib::Gen::pvehicle::TractionModeAI_Busted,         &Attrib::Gen::pvehicle::TractionModeAI_WallCollisionAssist,
    &Attrib::Gen::pvehicle::TractionModeAI_WallCollisionDumbDrift,
};

}  // namespace

// A suspension without an owner counts as not the player's, so it reads the AI tables.
bool Suspension::IsPlayerCar() const
{
    const ISimable* owner = GetIOwner();
    return owner != nullptr && owner->IsPlayer();
}

float Suspension::GetTractionModeVariable(int var, ETractionMode mode) const
{
    // Both range checks come before the lookup because mode indexes a plain array.
    if (!(var >= 0 && var < eTractionModeVarNum))
        bAssertFail("eVar >= 0 && eVar < (int)eTractionModeVarNum", KORB_FILE, __LINE__);
    if (!(mode >= 0 && mode < eTractionModeNum))
        bAssertFail("eMode >= 0 && eMode < eTractionModeNum", KORB_FILE, __LINE__);
    const TractionTable table = IsPlayerCar() ? kPlayerTables[mode] : kAITables[mode];
    return (mVehicleAttribs.*table)(static_cast<unsigned int>(var));
}

void Suspension::SetTractionMode(ETractionMode mode, ETractionMode mode2, float time)
{
    // With no valid first mode the current mode and its variables stay, so a blend can start from
    // the mode already running.
    if (mode > eTractionModeNone && mode < eTractionModeNum) {
        for (int i = 0; i < eTractionModeVarNum; ++i) mTractionModeVars[i] = GetTractionModeVariable(i, mode);
        mTractionMode = mode;
    }
    // Any blend in progress is dropped first, so a new one starts its clock from zero.
    mTractionMode2 = eTractionModeNone;
    mTractionModeTransitionTime = mTractionModeTransitionTotalTime = 0.0f;
    if (mode2 != eTractionModeNone && mode2 != mode) {
        mTractionMode2 = mode2;
        mTractionModeTransitionTotalTime = time;
    }
}

void Suspension::UpdateTractionMode(float dt)
{
    // A blend of no length never runs: the second mode is ignored.
    if (mTractionMode2 == eTractionModeNone || !(mTractionModeTransitionTotalTime > 0.0f)) return;
    mTractionModeTransitionTime += dt;
    // With a total of 0.5 and a first dt of 0.1, a is 0.8: four fifths first mode, one fifth
    // second. The clamp stops a step that overshoots the end at exactly 0.
    const float a = 1.0f - UMath::Clamp(mTractionModeTransitionTime / mTractionModeTransitionTotalTime, 0.0f, 1.0f);
    for (int i = 0; i < eTractionModeVarNum; ++i)
        mTractionModeVars[i] =
            a * GetTractionModeVariable(i, mTractionMode) + (1.0f - a) * GetTractionModeVariable(i, mTractionMode2);
    // The loop above has already written the second mode's pure values, so only the bookkeeping is
    // left.
    if (mTractionModeTransitionTime >= mTractionModeTransitionTotalTime) {
        mTractionMode = mTractionMode2;
        mTractionMode2 = eTractionModeNone;
        mTractionModeTransitionTime = mTractionModeTransitionTotalTime = 0.0f;
    }
}

int Suspension::TierIndex() const
{
    const int tier = mVehicleAttribs.TIER();
    // Tier 2 gives 1 and tier 3 gives 2; every other value falls back to 0, so the result stays
    // within 0 to 2.
    return tier == 2 ? 1 : (tier == 3 ? 2 : 0);
}
