// The race block of the HUD: the player's position with its ordinal suffix,
// the lap or race clock, the best lap or, in a time attack, the medal target
// still reachable (with its sounds), the lap counter, the final-lap banner
// and the career best-lap star. In free roam during a pursuit only the
// pursuit's duration is written.
#pragma once

#include "menus/hud/HudElement.h"

class FEString;
class ISimable;

class RaceInformation : public HudElement {
public:
    RaceInformation(const char* package, int playerNumber);

    using HudElement::Update;
    void Update(IPlayer* player, float dt);

    // The localised ordinal suffix's label of a race position.
    static unsigned int GetPositionSuffixLabel(int position);
    // Plays each countdown sound once, on the frame the time left to the
    // target falls below its second.
    void UpdateAudioTimer(float remaining, ISimable* simable);

    FEString* mTimeText = nullptr;
    FEObject* mPositionGroup = nullptr;
    FEObject* mRaceGroup = nullptr;
    FEObject* mRaceInfoGroup = nullptr;
    FEObject* mFinalLapGroup = nullptr;
    FEObject* mRaceLapGroup = nullptr;
    FEObject* mRaceCurLapGroup = nullptr;
    FEObject* mRaceBestLapGroup = nullptr;
    FEObject* mBestLapStarGroup = nullptr;
    FEString* mPosition = nullptr;
    FEString* mPositionText = nullptr;
    FEString* mRaceCurrentLapText = nullptr;
    FEString* mRaceCurrentLap = nullptr;
    FEString* mRaceCurrentLapShadow = nullptr;
    FEString* mRaceBestLapText = nullptr;
    FEString* mRaceBestLap = nullptr;
    FEString* mRaceBestLapShadow = nullptr;
    FEString* mLapText = nullptr;
    FEString* mLapCurrentNumText = nullptr;
    FEString* mLapNumberText = nullptr;

    int mPlayerNumber;
    bool mShowFinalLap = true;
    bool mIsFirstUpdate = true;
    int mPlayerPosition = 0;
    float mLastTargetTime = 0.0f;
    float mLastDT = 0.0f;

private:
    float UpdateClock(int eventType, int player);
    void UpdateTarget(int eventType, float raceTime, int player, ISimable* car);
    void UpdateLaps(int eventType, int player, ISimable* car);
    void UpdatePosition(int eventType, int player);
};
