// A player's full-screen colour fade: from one colour to another over a
// duration, then held, run as a simulation task. The frame tints the
// player's view with the current tint; (255, 255, 255) is no tint.
#pragma once

#include "core/umath/UMathTypes.h"
#include "host/gx/GXEnum.h"
#include "sim/SimObject.h"

class FullScreenFade : public Sim::Object {
public:
    static constexpr int kNumPlayers = 4;
    static constexpr int kSchedule = 11;

    static void Init();
    static void Shutdown();
    // The fade of a player (0 to 3), or null.
    static FullScreenFade* Get(int player);

    FullScreenFade();
    ~FullScreenFade() override;

    bool OnTask(HSIMTASK task, float dt) override;

    // Channels 0 to 255.
    void FadeScreenFromTo(UMath::Vector3 from, UMath::Vector3 to, float duration, float hold);
    // From white.
    void FadeScreenTo(UMath::Vector3 to, float duration, float hold);
    void Clear();
    _GXColor GetCurrentTint() const { return mCurrentTint; }
    bool IsActive() const { return mActive; }

    HSIMTASK mSimulateTask;
    UMath::Vector3 mFadeFromColor = {255.0f, 255.0f, 255.0f};
    UMath::Vector3 mFadeToColor = {0.0f, 0.0f, 0.0f};
    _GXColor mCurrentTint = {255, 255, 255, 0};
    float mDuration = 0.0f;
    float mHoldDuration = 0.0f;
    float mTimeSpentFading = 0.0f;
    float mTimeSpentHolding = 0.0f;
    bool mActive = false;

    static inline FullScreenFade* mInstance[kNumPlayers] = {};

private:
    void SetTint(const UMath::Vector3& colour);
    void SetTaskRate(float rate);
};
