// The stack of stunt counters.
#include "menus/hud/FeHudMetrics.h"

#include "core/hash/bStringHash.h"
#include "gameplay/GRaceParameters.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"

// Runs four stunt counters and keeps those on screen in a stack, mCounterPositions, where place 0
// holds the newest. Update reads whether each stunt is going on, and UpdateCounter turns a change
// of that state into a start or a stop. A started counter enters the stack through AddCounter, and
// it leaves through RemoveCounter once its own update returns false. Places below
// mNumVisibleCounters are the ones in use.
FeHudMetrics::FeHudMetrics(const char* package, int playerNumber)
    : HudElement(package, HUD_METRICS), mNosCounter(package, "NITRO", playerNumber, false),
      mDriftCounter(package, "DRIFT", playerNumber, true), mDraftCounter(package, "DRAFT", playerNumber, false),
      mAirCounter(package, "AIR", playerNumber, false), mPlayerNumber(playerNumber)
{
    for (const char* group : {"METRIC_NITRO_GROUP", "METRIC_DRIFT_GROUP", "METRIC_DRAFT_GROUP", "METRIC_AIR_GROUP"})
        RegisterGroup(bStringHashUpper(group));
}

// The format needs one %d for the place: "MOVE_UP_TO_%d" with place 2 runs the script MOVE_UP_TO_2
// on the counter's mover.
void FeHudMetrics::MoveTo(MetricCounter& counter, const char* format, int place)
{
    FE::Object::SetScript(pPackageName, counter.GetMoverHash(), FE::String::HashString(format, place), true);
}

void FeHudMetrics::AddCounter(MetricCounter* counter)
{
    FE::Object::SetScript(pPackageName, counter->GetMoverHash(), FEHashUpper("POS_0"), true);
    // Each counter may be stacked once; the stack holds all four.
    for (int place = mNumVisibleCounters - 1; place >= 0; --place) {
        // A counter in the last place has nowhere to go; without this test the copy would write
        // past the array.
        if (place + 1 >= kMaxStack) continue;
        // Working from the last place to the first keeps entries from being overwritten: with A, B
        // on the stack, B goes to 2, then A to 1, and place 0 is free for the new counter.
        mCounterPositions[place + 1] = mCounterPositions[place];
        if (mCounterPositions[place + 1] != nullptr) MoveTo(*mCounterPositions[place + 1], "MOVE_UP_TO_%d", place + 1);
    }
    mCounterPositions[0] = counter;
    if (mNumVisibleCounters < kMaxStack) ++mNumVisibleCounters;
}

void FeHudMetrics::RemoveCounter(MetricCounter* counter)
{
    int found = -1;
    for (int place = 0; place < mNumVisibleCounters && found < 0; ++place)
        if (mCounterPositions[place] == counter) found = place;
    // UpdateCounter asks for removal on each frame a counter is idle, so a counter that is not on
    // the stack is an ordinary case.
    if (found < 0) return;
    mCounterPositions[found] = nullptr;
    // Closes the gap: removing A from A, B, C moves B to 0 and then C to 1, and place 2 becomes
    // null.
    for (int place = found + 1; place < mNumVisibleCounters; ++place) {
        mCounterPositions[place - 1] = mCounterPositions[place];
        mCounterPositions[place] = nullptr;
        if (mCounterPositions[place - 1] != nullptr) MoveTo(*mCounterPositions[place - 1], "MOVE_DOWN_TO_%d", place - 1);
    }
    // Lowered after the loop, which needs the old count to reach the last counter.
    --mNumVisibleCounters;
}

// The engaged flag is the caller's member, so Start and Stop run only on the frame the state
// changes. If Start returns false, it is not tried again until the stunt has ended and begun anew.
void FeHudMetrics::UpdateCounter(int onTest, int player, bool& engaged, MetricCounter& counter)
{
    const bool on = HudUtil::ReadInt(onTest, 0, player) != 0;
    if (on != engaged) {
        engaged = on;
        if (on) {
            if (counter.Start()) AddCounter(&counter);
        } else {
            counter.Stop();
        }
    }
    // Stop does not take the counter off the stack; it stays there until its Update returns false.
    if (!counter.Update()) RemoveCounter(&counter);
}

void FeHudMetrics::Update(IPlayer* player)
{
    const int index = HudUtil::PlayerIndex(player, mPlayerNumber);
    // In a drift challenge the other three counters are neither started nor updated.
    if (HudUtil::ReadInt(DALManager::kEventInterface, -1) != GRace::kRaceType_DriftChallenge) {
        UpdateCounter(HudUtil::kIdNosInUse, index, mNosIsEngaged, mNosCounter);
        UpdateCounter(HudUtil::kIdAirborne, index, mAirIsEngaged, mAirCounter);
        UpdateCounter(HudUtil::kIdDrafting, index, mDraftIsEngaged, mDraftCounter);
    }
    UpdateCounter(HudUtil::kIdPowersliding, index, mDriftIsEngaged, mDriftCounter);
}
