// The style score of each local player (see RUrTheZone.h).
#include "gameplay/RUrTheZone.h"

#include "core/ConsoleArith.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"

// Keeps one score record per local player in an array of four that exists between Init and
// Shutdown; Get answers null outside that span. AddStylePoints feeds a whole-number total and, for
// some styles, a per-kind total, all held between 0 and the largest int. Finished actions take a
// separate path: StyleCompleted puts them in a ring buffer that the reader empties by peeking and
// popping. Both calls do nothing while the shared mEnabled switch is off, which is how Init leaves
// it.
RUrTheZone* RUrTheZone::mInstances = nullptr;
int RUrTheZone::mNumCreated = 0;
bool RUrTheZone::mEnabled = false;

namespace {

constexpr unsigned int kFeedbackCollection = 0x32ce7425u;

// Points count in whole units; a fraction is dropped toward zero.
int WholePoints(float points) { return FloatToInt32Sat(points); }

// Sums are taken wide so a huge score cannot wrap round below zero.
int AtLeastZero(long long value) { return value < 0 ? 0 : (value > 0x7fffffff ? 0x7fffffff : static_cast<int>(value)); }

// At 2147483000 plus 1000 the total stops at 2147483647, and 100 less 250 gives 0 rather than
// -150.
int Add(int total, int points) { return AtLeastZero(static_cast<long long>(total) + points); }

}  // namespace

RUrTheZone::RUrTheZone()
    : mStyleAttribs(Attrib::StringToKey("default"), 0), mFeedbackAttribs(kFeedbackCollection, 0),
      mRacerIndex(mNumCreated)
{
    ++mNumCreated;
}

void RUrTheZone::Init()
{
    bAssert(mInstances == 0);
    // The constructor takes its racer index from this counter, so it has to be zero before the
    // array is built; the four records then get 0 to 3, on a second Init as well.
    mNumCreated = 0;
    mInstances = new (kMemCategory_Gameplay, "RUrTheZone", 0) RUrTheZone[MAX_NUM_PLAYERS];
    bAssert(mInstances != 0);
    mEnabled = false;
}

void RUrTheZone::Shutdown()
{
    bAssert(mInstances != 0);
    delete[] mInstances;
    // Get and ResetAll test this pointer, so it must not outlive the array.
    mInstances = nullptr;
}

RUrTheZone* RUrTheZone::Get(int index)
{
    if (mInstances == nullptr || index < 0 || index >= MAX_NUM_PLAYERS) return nullptr;
    return &mInstances[index];
}

// Leaves the queue of finished actions alone; ClearStyleQueue empties that.
void RUrTheZone::ResetScore()
{
    mStylePoints = 0;
    mDriftPoints = 0;
    mDraftPoints = 0;
    mNitroPoints = 0;
    mAirPoints = 0;
    mTempDriftPoints = 0;
    mMultiplier = 1;
    mNextMultiplier = 1000;
    mMultiplierReset = false;
    mEnableFlasher = true;
    mHasStylePenaltyHappened = false;
    // Stays set until the reader answers with ResetDone.
    mShouldReset = true;
}

void RUrTheZone::ResetAll()
{
    if (mInstances == nullptr) return;
    for (int i = 0; i < MAX_NUM_PLAYERS; ++i) mInstances[i].ResetScore();
}

void RUrTheZone::AddStylePoints(Style style, float points)
{
    if (!mEnabled) return;
    const int n = WholePoints(points);
    mStylePoints = Add(mStylePoints, n);
    switch (style) {
    case kStyleDrift: mDriftPoints = Add(mDriftPoints, n); break;
    case kStyleDraft: mDraftPoints = Add(mDraftPoints, n); break;
    case kStyleBoost: mNitroPoints = Add(mNitroPoints, n); break;
    case kStyleAir: mAirPoints = Add(mAirPoints, n); break;
    default: break;
    }
    // Tests the raw value: a loss of 0.5 truncates to 0 and changes no total, yet still counts as
    // a penalty.
    if (points < 0.0f) mHasStylePenaltyHappened = true;
}

void RUrTheZone::StyleCompleted(Style style, float points)
{
    // The negated comparison turns NaN away along with zero and negative points.
    if (!mEnabled || !(points > 0.0f)) return;
    StyleInfo info;
    info.type = style;
    info.points = points;
    AddStyleInfo(info);
}

// Each call drops its own fraction, so two calls with 0.9 add nothing. The scoring switch is not
// consulted here.
void RUrTheZone::AddTempDriftPoints(float points)
{
    mTempDriftPoints = Add(mTempDriftPoints, WholePoints(points));
}

float RUrTheZone::GetBase(Style style) const
{
    switch (style) {
    case kStyleDrift: return 50.0f;
    case kStyleDraft: return 5.0f;
    case kStyle360: return 10.0f;
    case kStyleJTurn: return 10.0f;
    case kStyleAir: return 100.0f;
    case kStylePosition: return 100.0f;
    case kStyleCloseCall: return 3.0f;
    case kStyle180: return 10.0f;
    case kStyleHeadStart: return 5.0f;
    case kStylePerfectStart: return 100.0f;
    case kStylePerfectShift: return 100.0f;
    default: return 1.0f;
    }
}

int RUrTheZone::GetFeedbackForAction(Style style, int value) const
{
    using Range = const unsigned int& (Attrib::Gen::stylepoints::*)(unsigned int) const;
    using Count = unsigned int (Attrib::Gen::stylepoints::*)() const;
    Range range = nullptr;
    Count count = nullptr;
    switch (style) {
    case kStyleDrift:
        range = &Attrib::Gen::stylepoints::Drift_Feedback;
        count = &Attrib::Gen::stylepoints::Num_Drift_Feedback;
        break;
    case kStyleDraft:
        range = &Attrib::Gen::stylepoints::Draft_Feedback;
        count = &Attrib::Gen::stylepoints::Num_Draft_Feedback;
        break;
    case kStyleBoost:
        range = &Attrib::Gen::stylepoints::NOS_feedback;
        count = &Attrib::Gen::stylepoints::Num_NOS_feedback;
        break;
    case kStyleAir:
        range = &Attrib::Gen::stylepoints::Air_Feedback;
        count = &Attrib::Gen::stylepoints::Num_Air_Feedback;
        break;
    default: return -1;
    }
    int level = -1;
    const unsigned int n = (mFeedbackAttribs.*count)();
    for (unsigned int i = 0; i < n; ++i) {
        const unsigned int word = (mFeedbackAttribs.*range)(i);
        // The low half is the minimum and the high half the maximum, both included; a maximum of 0
        // means no upper end. 0x00C80064 holds 100 to 200 and 0x000000C8 holds 200 and up, so with
        // the two in that order a value of 200 matches both and gives level 1.
        const int minimum = static_cast<int>(word & 0xffffu);
        const int maximum = static_cast<int>(word >> 16);
        const bool match = maximum == 0 ? value >= minimum : (value >= minimum && value <= maximum);
        if (match) level = static_cast<int>(i);
    }
    return level;
}

RUrTheZone::StyleInfo RUrTheZone::PeekNextStylePerformed() const
{
    bAssert(mStylesArraySize > 0);
    return mStyles[mStylesArrayFrontIndex];
}

void RUrTheZone::PopStyleInfo()
{
    bAssert(mStylesArraySize > 0);
    // Slot 14 is followed by slot 0. Callers check HasStyleBeenPerformed first, because the front
    // moves even when nothing is queued and would then no longer agree with the back.
    mStylesArrayFrontIndex = (mStylesArrayFrontIndex + 1) % STYLES_QUEUE_SIZE;
    if (mStylesArraySize > 0) --mStylesArraySize;
}

void RUrTheZone::ClearStyleQueue()
{
    mStylesArrayFrontIndex = 0;
    mStylesArrayBackIndex = 0;
    mStylesArraySize = 0;
}

void RUrTheZone::AddStyleInfo(StyleInfo info)
{
    // In a full queue front and back name the same slot. Popping first moves the front on, so the
    // write below replaces the oldest entry and the size stays at 15.
    if (mStylesArraySize == STYLES_QUEUE_SIZE) PopStyleInfo();
    mStyles[mStylesArrayBackIndex] = info;
    mStylesArrayBackIndex = (mStylesArrayBackIndex + 1) % STYLES_QUEUE_SIZE;
    ++mStylesArraySize;
    bAssert(mStylesArraySize <= STYLES_QUEUE_SIZE);
}

// Reading clears the flag, so two penalties between calls give a single true, and a second reader
// sees none.
bool RUrTheZone::HasStylePenaltyHappened()
{
    const bool happened = mHasStylePenaltyHappened;
    mHasStylePenaltyHappened = false;
    return happened;
}
