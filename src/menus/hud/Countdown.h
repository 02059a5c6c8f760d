// The 3-2-1-GO that opens a race: number pictures and sounds, the start
// line's toll-booth arms, and the message that releases the cars at GO.
#pragma once

#include "core/Timer.h"
#include "menus/hud/HudElement.h"

class FEString;
class FEGroup;

// Seconds between numbers, how long GO stays, and when the instructions show.
extern float TWK_CountdownTimeToShowNumbers;
extern float TWK_CountdownTimeToShowGo;
extern float TWK_CountdownTimeToShowIntructions;

class Countdown : public HudElement {
public:
    Countdown(const char* package, int playerNumber);

    void Refresh() override;
    void Update(IPlayer* player) override;
    // Arms the countdown at its length plus one; the first step comes on the next update.
    void BeginCountdown(int isHidden);
    bool IsActive() const { return mCountdown > 0; }
    float GetSecondsBeforeRaceStart() const;
    void Reset();

    // The number of steps before GO, from the launch tuning's "default" collection.
    static int GetCountdownLength();

    FEString* pMessage = nullptr;
    FEObject* mCountDownGroup = nullptr;
    FEImage* pCountdownTexture = nullptr;
    FEGroup* mLiftWiimoteGroup = nullptr;
    int mPlayerNumber;
    int mCountdown = -1;
    bool mIsHidden = false;
    Timer mSecondTimer;
    bool mHadInstructions = false;
    float mOnlineOffsetTime = 0.0f;

private:
    void PostArmTriggers(bool paused) const;
    void ShowTexture(const char* name);
};
