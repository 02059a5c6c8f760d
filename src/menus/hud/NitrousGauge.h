// The nitrous gauge: two bars that fill, show full, empty while nitrous is
// engaged, break (with a one-shot sound) and, the second one, lock; and four
// bottles that follow both bars' total, their fill and empty loops playing
// faster the faster the total changes.
#pragma once

#include "menus/hud/HudElement.h"

class FEScript;

enum eNitroStates {
    NS_NONE = 0,
    NS_IDLE = 1,
    NS_FILLING = 2,
    NS_FULL = 3,
    NS_EMPTYING = 4,
    NS_LOCKED = 5,
};

class NitrousGauge : public HudElement {
public:
    static constexpr int kNumBars = 2;
    static constexpr int kNumBottles = 4;

    NitrousGauge(const char* package, int playerNumber);

    void Update(IPlayer* player) override;

    // Runs the script (forced) on the four bottle groups.
    void SetNitroBottleAnims(const char* script);
    // Sets the loop length of the four filling ("FILLING_LOOP") or emptying
    // loops from the last frame's change of the total: 1200 ticks when still,
    // down to 300 at a change of 0.008 a frame or more.
    void SetNitroBottleAnimRate(const char* loop);

    eNitroStates mCurrBarState[kNumBars] = {NS_NONE, NS_NONE};
    float mNosBarValues[kNumBars] = {};
    bool mIsNosBarDisabled[kNumBars] = {};
    eNitroStates mCurrNosState = NS_NONE;
    float mTotalNosValue = 0.0f;
    float mNosUsageRate = 0.0f;
    FEObject* mNosGroup = nullptr;
    FEMultiImage* mNosMeterBars[kNumBars] = {};
    FEMultiImage* mNosMeterBack[kNumBars] = {};
    FEObject* mNosMeterContour[kNumBars] = {};
    FEImage* mNosDamageBars[kNumBars] = {};
    FEObject* mNitroBottleAnimObjects[kNumBottles] = {};
    FEScript* mFillingLoopScript[kNumBottles] = {};
    FEScript* mEmptyingLoopScript[kNumBottles] = {};
    int mPlayerNumber;

private:
    void SetNitroBarAnims(int bar, const char* script);
    void UpdateBar(int bar, int player);
    void UpdateBottles(float total);
};
