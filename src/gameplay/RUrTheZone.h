// The in-the-zone tracker of each racer: style points and the zone multiplier.
// Interim: style points add up per racer, drift points by themselves, while
// the tracker is enabled; the multiplier is 1 until the zone rules are built.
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

    static constexpr int kMaxPlayers = 4;
    static void Init();
    static void Shutdown();
    // The tracker of a racer, or null without trackers or out of range.
    static RUrTheZone* Get(int racerIndex);

    // A disabled tracker keeps what it has and adds nothing.
    void Enable(bool enable) { mEnabled = enable; }
    float GetMultiplier() const { return mMultiplier; }
    void AddStylePoints(Style style, float points);
    void StyleCompleted(Style style, float points);
    // Interim: counts the clears until the style queue is built.
    void ClearStyleQueue() { ++mStyleQueueClears; }
    int GetDriftPoints() const { return static_cast<int>(mDriftPoints); }
    // Interim: a reset of the style scoring that its owner (or a test) asks for.
    bool ShouldReset() const { return mShouldReset; }
    void ResetDone() { mShouldReset = false; }
    // Interim: whether the style flasher may show.
    void EnableFlasher(bool enable) { mFlasherEnabled = enable; }
    // Interim: the drift points of the running drift, shown before they count.
    void AddTempDriftPoints(float points) { mTempDriftPoints += points; }
    void ResetTempDriftPoints() { mTempDriftPoints = 0.0f; }

    // The style tuning ("default" from Init; a test may bind another).
    Attrib::Gen::stylepoints mStyleAttribs;

    bool mEnabled = true;
    float mMultiplier = 1.0f;
    float mStylePoints = 0.0f;
    float mDriftPoints = 0.0f;
    int mCompletedStyles = 0;
    int mStyleQueueClears = 0;
    bool mShouldReset = false;
    bool mFlasherEnabled = true;
    float mTempDriftPoints = 0.0f;
};
