// The event timer: the time left of an elimination round, a drift challenge
// or a speed trap, coloured by urgency; in the timed events the last ten
// seconds count down with sounds.
#pragma once

#include "menus/hud/HudElement.h"

class FEString;

class FeCountdownTimer : public HudElement {
public:
    FeCountdownTimer(const char* package, int playerNumber);

    using HudElement::Update;
    void Update(IPlayer* player, float dt);
    // Sounds each of the last ten seconds once, on the frame the time left
    // reaches it (several when a frame passes several).
    void UpdateAudioTimer(float remaining);

    float mInitialRaceTime = -999.0f;
    FEObject* mTimerGroup = nullptr;
    FEString* mTimerValue = nullptr;
    FEString* mTimerValueShadow = nullptr;
    float mLastTime = 0.0f;
    int mPlayerNumber;

private:
    float UpdateElimination(int player, bool staging);
    float UpdateTimedEvent(int player, bool staging);
};
