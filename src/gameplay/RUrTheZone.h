// The style score of each local player: points for drifting, drafting,
// boosting, jumps and stunts, lost for hitting traffic; the per-kind totals,
// the multiplier, and the queue of completed style actions the HUD shows.
#pragma once

#include "attrib/gen/AttribGen.h"

class RUrTheZone {
public:
    enum Style {
        kStyleDrift = 0,
        kStyleDraft = 1,
        kStyleBurnout = 2,
        kStyle360 = 3,
        kStyleJTurn = 4,
        kStyleAir = 5,
        kStylePosition = 6,
        kStyleCloseCall = 7,
        kStyle180 = 8,
        kStyleShortcut = 9,
        kStyleHeadStart = 10,
        kStyleHoldTopSpeed = 11,
        kStylePerfectStart = 12,
        kStyleBoost = 13,
        kStyleHitTraffic = 14,
        kStyleWrongWay = 15,
        kStylePerfectShift = 16,
        kStyleUnknown = 17,
    };

    struct StyleInfo {
        Style type = kStyle180;
        float points = 0.0f;
    };

    static constexpr int MAX_NUM_PLAYERS = 4;
    static constexpr int STYLES_QUEUE_SIZE = 15;

    RUrTheZone();

    // The four scores, made when the gameplay activity starts (scoring off)
    // and destroyed when it ends.
    static void Init();
    static void Shutdown();
    // The score of a local player. Callers hand any racer's index, and some
    // run outside the gameplay activity: those get null rather than a halt.
    static RUrTheZone* Get(int index);
    // Scoring on or off for all players (on when a race's countdown ends).
    static void Enable(bool enable) { mEnabled = enable; }
    // Every score back to nothing; the HUD is told through ShouldReset.
    static void ResetAll();

    bool ShouldReset() const { return mShouldReset; }
    void ResetDone() { mShouldReset = false; }
    void EnableFlasher(bool enable) { mEnableFlasher = enable; }

    void AddStylePoints(Style style, float points);
    // A finished style action with points goes to the HUD's queue.
    void StyleCompleted(Style style, float points);
    void AddTempDriftPoints(float points);
    int GetTempDriftPoints() const { return mTempDriftPoints; }
    // The drift ended and was banked: its running counter starts over.
    void ResetTempDriftPoints() { mTempDriftPoints = 0; }

    int GetStylePoints() const { return mStylePoints; }
    int GetDriftPoints() const { return mDriftPoints; }
    int GetDraftPoints() const { return mDraftPoints; }
    int GetNitroPoints() const { return mNitroPoints; }
    int GetAirPoints() const { return mAirPoints; }
    float GetMultiplier() const { return static_cast<float>(mMultiplier + 1) * 0.5f; }
    float GetBase(Style style) const;
    // The index of the last feedback range that holds value, -1 when none
    // does or the style has no feedback.
    int GetFeedbackForAction(Style style, int value) const;

    bool HasStyleBeenPerformed() const { return mStylesArraySize > 0; }
    StyleInfo PeekNextStylePerformed() const;
    void PopStyleInfo();
    void ClearStyleQueue();
    // A full queue gives up its oldest entry: the HUD shows the latest ones.
    void AddStyleInfo(StyleInfo info);

    // True once for each time points were taken away.
    bool HasStylePenaltyHappened();

    Attrib::Gen::stylepoints mStyleAttribs;
    Attrib::Gen::stylepoints mFeedbackAttribs;
    int mCap = 99999;
    int mNextMultiplier = 1000;
    int mMultiplier = 1;
    int mStylePoints = 0;
    bool mMultiplierReset = false;
    bool mEnableFlasher = true;
    bool mHasStylePenaltyHappened = false;
    int mDriftPoints = 0;
    int mDraftPoints = 0;
    int mNitroPoints = 0;
    int mAirPoints = 0;
    int mTempDriftPoints = 0;
    int mRacerIndex = 0;
    StyleInfo mStyles[STYLES_QUEUE_SIZE];
    int mStylesArrayFrontIndex = 0;
    int mStylesArrayBackIndex = 0;
    int mStylesArraySize = 0;
    bool mShouldReset = false;

    static RUrTheZone* mInstances;
    static int mNumCreated;
    static bool mEnabled;

private:
    void ResetScore();
};
