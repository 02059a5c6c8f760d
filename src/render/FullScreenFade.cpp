// The full-screen fades of the four players.
#include "render/FullScreenFade.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "sim/Sim.h"

// Gives each player a fade object that a simulation task steps. FadeScreenFromTo loads the colours
// and times and wakes the task; OnTask then blends the tint, holds the end colour and finally
// calls Clear, after which the task idles. Calling Init again fills only empty slots and keeps
// existing fades.
void FullScreenFade::Init()
{
    for (FullScreenFade*& fade : mInstance) {
        if (fade != nullptr) continue;
        void* block = operator new(sizeof(FullScreenFade), kMemCategory_Render, "FullScreenFade", 0);
        bAssertMsg(block != nullptr, "mInstance[i]");
        fade = new (block) FullScreenFade();
    }
}

void FullScreenFade::Shutdown()
{
    // Emptied slots make Get return null and let Init build them again.
    for (FullScreenFade*& fade : mInstance) {
        delete fade;
        fade = nullptr;
    }
}

FullScreenFade* FullScreenFade::Get(int player)
{
    return player >= 0 && player < kNumPlayers ? mInstance[player] : nullptr;
}

FullScreenFade::FullScreenFade() : Sim::Object(0)
{
    // Without a simulation (some tests) the fade has no task and is stepped by hand.
    mSimulateTask = Sim::Exists() ? AddTask(kSchedule, 1.0f, 0.0f, Sim::TASK_FRAME_FIXED) : nullptr;
}

void FullScreenFade::SetTaskRate(float rate)
{
    if (mSimulateTask != nullptr) ModifyTask(mSimulateTask, rate);
}

FullScreenFade::~FullScreenFade() { RemoveTask(mSimulateTask); }

void FullScreenFade::SetTint(const UMath::Vector3& colour)
{
    // Fractions are cut off, so 127.5 becomes 127. Channels must already lie within 0 to 255, as
    // nothing here clamps them.
    mCurrentTint.r = u8(colour.x);
    mCurrentTint.g = u8(colour.y);
    mCurrentTint.b = u8(colour.z);
}

bool FullScreenFade::OnTask(HSIMTASK, float dt)
{
    // Clear only drops mActive; the task is slowed to rate 0 here, on its next step, and
    // FadeScreenFromTo sets it back to 1.
    if (!mActive) {
        SetTaskRate(0.0f);
        return true;
    }
    if (mTimeSpentFading <= mDuration) {
        // A fade of no length shows its end colour at once (no 0 / 0).
        const float t = mDuration > 0.0f ? mTimeSpentFading / mDuration : 1.0f;
        const UMath::Vector3& a = mFadeFromColor;
        const UMath::Vector3& b = mFadeToColor;
        // From 255 to 0, a quarter of the way through, gives 191.25, stored as 191.
        SetTint({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
        if (mTimeSpentFading < mDuration) {
            mTimeSpentFading += dt;
        } else if (mHoldDuration == 0.0f) {
            // With no hold, the tint returns to 255 within this same step.
            Clear();
        } else {
            // The fade has reached its end exactly: the hold starts.
            mTimeSpentFading += dt;
        }
        return true;
    }
    // The time is tested before it is advanced: a hold of 1.0 stepped by 0.5 passes at 0, 0.5 and
    // 1.0, then clears on the fourth step.
    if (mHoldDuration > 0.0f && mTimeSpentHolding <= mHoldDuration) {
        mTimeSpentHolding += dt;
        SetTint(mFadeToColor);
    } else {
        Clear();
    }
    return true;
}

void FullScreenFade::FadeScreenFromTo(UMath::Vector3 from, UMath::Vector3 to, float duration, float hold)
{
    mFadeFromColor = from;
    mFadeToColor = to;
    mDuration = duration;
    mHoldDuration = hold;
    // Starting over a running fade restarts both clocks. The visible tint changes at the next
    // OnTask, not here.
    mTimeSpentFading = 0.0f;
    mTimeSpentHolding = 0.0f;
    if (!mActive) {
        mActive = true;
        SetTaskRate(1.0f);
    }
}

void FullScreenFade::FadeScreenTo(UMath::Vector3 to, float duration, float hold)
{
    FadeScreenFromTo({255.0f, 255.0f, 255.0f}, to, duration, hold);
}

void FullScreenFade::Clear()
{
    mCurrentTint.r = mCurrentTint.g = mCurrentTint.b = 255;
    mTimeSpentFading = 0.0f;
    mTimeSpentHolding = 0.0f;
    mActive = false;
}
