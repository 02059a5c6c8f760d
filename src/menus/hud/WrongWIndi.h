// The wrong-way warning: shown a moment after the car turns the wrong way,
// dimmed after a few seconds, gone as soon as it faces the right way again;
// while the car is slow enough it prompts the reset-car button.
#pragma once

#include "core/Timer.h"
#include "menus/hud/HudElement.h"

class WrongWIndi : public HudElement {
public:
    // World seconds before the warning shows, dims and closes; the reset
    // prompt asks for a button only below this speed (m/s).
    static constexpr float kTimeBeforeDisplaying = 0.75f;
    static constexpr float kTimeBeforeDimming = 3.0f;
    static constexpr float kTimeBeforeClosing = 0.0f;
    static constexpr float kResetSpeedLimit = 10.0f;

    WrongWIndi(const char* package, int playerNumber);

    void Update(IPlayer* player) override;
    void StartNewMode(IPlayer* player, int raceType) override;

    // Starts the timer of the new state; nothing when unchanged.
    void SetWrongWay(int flag);

    FEObject* mWrongWayData = nullptr;
    int mIsWrongWay = 0;
    // World-clock moments; unset while not running.
    Timer mTimeBeforeDisplaying;
    Timer mTimeBeforeClosing;
    Timer mTimeBeforeDimming;
    int mCurrentController = -1;
    int mPlayerNumber;

private:
    void UpdatePrompt(int player);
    void UpdateTimers();
    void SetPromptPicture(const char* name);
};
