// One stunt counter of the metrics stack.
#include "menus/hud/MetricCounter.h"

#include <cstdlib>

#include "attrib/gen/AttribGen.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RUrTheZone.h"
#include "menus/hud/HudHelpers.h"

namespace {
// Turns a tracker's running total into points per run and plays them through one on-screen
// display. Start opens a run in a ring slot, Update adds the change in the total to each active
// slot, and Stop closes the newest run. mCurrentCounter is the slot on display and
// mNumCounterPending the runs queued behind it, so the newest run sits at their sum, wrapped round
// the ring. Update also moves the display on: a finished run gets OUTRO, and once the display
// reads HIDE the next queued run takes over. It therefore has to be called regularly, even when no
// run is active.
constexpr unsigned int kUnitText = 0x81D35275u;
}  // namespace

// The name picks both the package objects and the kind of total: "DRIFT" gives METRIC_DRIFT_VALUE
// for the text and COUNTER_TYPE_DRIFT for GetValue. The chain image is looked up only for a
// chainable counter and stays null otherwise.
MetricCounter::MetricCounter(const char* package, const char* name, int playerNum, bool chainable)
    : mPkg_name(package), mPlayerNum(playerNum), mIsChainable(chainable),
      mCounterTypeHash(FE::String::HashString("COUNTER_TYPE_%s", name)),
      mCounterHudMoverHash(FE::String::HashString("METRIC_%s_GROUP_MOVER", name))
{
    mCounterHudDisplay = FE::Object::FindObject(package, FE::String::HashString("METRIC_%s_GROUP", name));
    mCounterValue = HudUtil::FindTextAsSet(package, FE::String::HashString("METRIC_%s_VALUE", name));
    mCounterValueShadow = HudUtil::FindTextAsSet(package, FE::String::HashString("METRIC_%s_VALUE_SHADOW", name));
    mCounterUnitTxt = HudUtil::FindTextAsSet(package, FE::String::HashString("METRIC_%s_VALUE_UNIT", name));
    if (mIsChainable)
        mChainingImage = FE::Image::FindImage(package, static_cast<int>(FE::String::HashString("METRIC_%s_CHAIN_IMAGE", name)));
}

// Leaves out untouched when it returns false, so callers set a starting value first.
bool MetricCounter::GetValue(int& out) const
{
    const RUrTheZone* zone = RUrTheZone::Get(mPlayerNum);
    if (zone == nullptr) return false;
    if (mCounterTypeHash == FE::String::HashString("COUNTER_TYPE_DRIFT"))
        out = zone->GetTempDriftPoints();
    else if (mCounterTypeHash == FE::String::HashString("COUNTER_TYPE_DRAFT"))
        out = zone->GetDraftPoints();
    else if (mCounterTypeHash == FE::String::HashString("COUNTER_TYPE_NITRO"))
        out = zone->GetNitroPoints();
    else if (mCounterTypeHash == FE::String::HashString("COUNTER_TYPE_AIR"))
        out = zone->GetAirPoints();
    else
        return false;
    return true;
}

void MetricCounter::BeginRun(int slot)
{
    // The reset must come before the read: it zeroes mLastDistance, which the read then sets to
    // the total so far. The other way round, the first Update would count points earned before the
    // run.
    ResetDistance(slot);
    GetValue(mLastDistance[slot]);
    mIsCounterActive[slot] = true;
}

void MetricCounter::ResetDistance(int slot)
{
    mLastDistance[Ring(slot)] = 0;
    mDistance[Ring(slot)] = 0;
}

bool MetricCounter::Start()
{
    // The display is free only when all three hold: it is hidden, its slot has no run, and no
    // earlier run is still waiting for its outro to end.
    if (HudUtil::ScriptIs(mCounterHudDisplay, "HIDE") && !mIsCounterActive[mCurrentCounter] && !mIsCounterVisible) {
        if (mIsChainable && mChainingImage != nullptr) {
            mChainingNum = 0;
            HudUtil::RunScript(mChainingImage, "HIDE", false);
        }
        BeginRun(mCurrentCounter);
        mIsCounterVisible = true;
        return true;
    }
    // The display still shows an earlier run: this one waits behind it. With
    // the ring full, a fifth queued run would take the slot on display and
    // clear the points it shows, so it joins the newest queued run instead.
    if (mNumCounterPending < kNumSlots - 1) {
        ++mNumCounterPending;
        BeginRun(Ring(mCurrentCounter + mNumCounterPending));
    } else {
        const int newest = Ring(mCurrentCounter + mNumCounterPending);
        // Only the baseline moves; mDistance is kept, so the joined run adds to the points already
        // queued there.
        GetValue(mLastDistance[newest]);
        mIsCounterActive[newest] = true;
    }
    return false;
}

bool MetricCounter::IsDriftChallengeDrift() const
{
    const GRaceParameters* race = GRaceStatus::Exists() ? GRaceStatus::Get().mRaceParms : nullptr;
    return race != nullptr && race->GetRaceType() == GRace::kRaceType_DriftChallenge &&
           mCounterTypeHash == FE::String::HashString("COUNTER_TYPE_DRIFT");
}

bool MetricCounter::Update()
{
    int value = 0;
    GetValue(value);
    const bool driftChallenge = IsDriftChallengeDrift();
    for (int slot = 0; slot < kNumSlots; ++slot) {
        if (!mIsCounterActive[slot]) continue;
        const int gained = std::abs(value - mLastDistance[slot]);
        mDistance[slot] += gained;
        if (driftChallenge) {
            mAudioDriftPoint += gained;
            // The remainder carries over: gains of 30 and then 15 make 45, which plays one sound
            // and leaves 5. Exactly 40 does not play yet.
            if (mAudioDriftPoint > kPointsPerSound) {
                GRacerInfo* first = GRaceStatus::Get().GetRacerInfo(0);
                HudUtil::PlaySound(Attrib::Hash::audio_pickup::key_increment_points, first->GetSimable());
                mAudioDriftPoint -= kPointsPerSound;
            }
        }
        mLastDistance[slot] = value;
    }
    if (mIsCounterActive[mCurrentCounter]) {
        UpdateDisplay();
        return true;
    }
    if (!mIsCounterVisible) return true;
    // The run has ended: what was not sounded yet goes with it.
    mAudioDriftPoint = 0;
    if (HudUtil::ScriptIs(mCounterHudDisplay, "HIDE")) {
        // The outro has played: the next queued run takes the display.
        if (mNumCounterPending == 0) {
            mIsCounterVisible = false;
            return false;
        }
        // Both steps belong together, as they keep the newest run's slot the same: slot 1 with 2
        // pending and slot 2 with 1 pending both point at slot 3.
        --mNumCounterPending;
        // No chain from 0 to 4 equals -1, so the next reading is applied to the image even if the
        // chain has not changed.
        mChainingNum = -1;
        mCurrentCounter = Ring(mCurrentCounter + 1);
        UpdateDisplay();
        if (mCounterHudDisplay != nullptr && mDistance[mCurrentCounter] > 0)
            HudUtil::RunScript(mCounterHudDisplay, "INTRO", false);
        return true;
    }
    // Waits for SHOW, so a run that ends during INTRO gets its outro from a later Update.
    if (HudUtil::ScriptIs(mCounterHudDisplay, "SHOW")) HudUtil::RunScript(mCounterHudDisplay, "OUTRO", false);
    return true;
}

void MetricCounter::UpdateDisplay()
{
    const int points = mDistance[mCurrentCounter];
    // A run without points does not bring the display up. If such a run is queued and already
    // over, the display stays on HIDE and the next Update passes on to the run after it.
    if (points > 0 && mCounterHudDisplay != nullptr && !HudUtil::ScriptIs(mCounterHudDisplay, "INTRO") &&
        !HudUtil::ScriptIs(mCounterHudDisplay, "SHOW"))
        HudUtil::RunScript(mCounterHudDisplay, "INTRO", false);
    mUnitStr = GetLocalizedString(kUnitText);
    if (mCounterUnitTxt != nullptr) FE::String::Printf(mCounterUnitTxt, "%s", mUnitStr != nullptr ? mUnitStr : "");
    if (mCounterValue != nullptr) HudUtil::PrintNumber(mCounterValue, mCounterValueShadow, points);
    DisplayChaining();
}

void MetricCounter::DisplayChaining()
{
    if (!mIsChainable || mChainingImage == nullptr) return;
    int chain = 0;
    // An unchanged chain stops here, so the image's texture and scripts are not set again on every
    // update.
    if (!gTheDALManager.GetInt(HudUtil::kIdPowerslideChain, chain, mPlayerNum) || chain == mChainingNum) return;
    static const char* const kMultipliers[] = {"CHAIN_MULTI_X2", "CHAIN_MULTI_X3", "CHAIN_MULTI_X4", "CHAIN_MULTI_X5"};
    // The chain counts from 1 while the multipliers start at X2: a chain of 3 takes index 2,
    // CHAIN_MULTI_X4.
    if (chain >= 1 && chain <= 4)
        FE::Image::SetTextureHash(mChainingImage, bStringHashUpper(kMultipliers[chain - 1]));
    else if (chain == 0)
        HudUtil::RunScript(mChainingImage, "HIDE", false);
    else
        HudUtil::RunScript(mChainingImage, "INTRO", false);
    mChainingNum = chain;
}

void MetricCounter::Stop()
{
    // Counts the last points while the run is still active, since Update skips inactive slots. It
    // may also move the display to the next slot, but the newest run's slot, worked out below,
    // stays the same.
    Update();
    mIsCounterActive[Ring(mCurrentCounter + mNumCounterPending)] = false;
    if (!mIsCounterActive[mCurrentCounter]) return;
    HudUtil::RunScript(mCounterHudDisplay, "OUTRO", false);
    if (mIsChainable && mChainingImage != nullptr && mChainingNum > 0) {
        mChainingNum = -1;
        HudUtil::RunScript(mChainingImage, "OUTRO", false);
    }
}
