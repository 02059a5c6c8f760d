// The press-the-button prompt that holds the race start until every local
// player confirms, in the player's colour, with a one-time tutorial text in
// career races.
#pragma once

#include "menus/hud/HudElement.h"

class FEString;

class FeHudReady : public HudElement {
public:
    // The local racer count is not used.
    FeHudReady(const char* package, int playerNumber, int localRacers);

    void Refresh() override;
    void Update(IPlayer* player) override;
    void StartNewMode(IPlayer* player, int raceType) override;
    void SetPlayerReady(bool ready);
    void SetTutorialInfoPerEvent();
    bool IsPlayerReady() const { return mIsPlayerReady; }

    // The prompt background's colour of a player number; 0 for any other number.
    static unsigned int GetPlayerColour(int playerNumber);

    FEObject* mPressAIcon = nullptr;
    FEString* mTutorialText = nullptr;
    unsigned int mTutorialStrHash = 0;
    int mCurrentController = -1;
    int mPlayerNum;
    bool mIsPlayerReady = true;
    unsigned int mIconHash;
    unsigned int mBkgHash;
    unsigned int mBtnHash;
};
