// The stunt counters: one counter per stunt kind (nitrous, drift, draft,
// air) comes up when its stunt starts, counts its points, and leaves when it
// ends; counters on screen together stack, the newest on top.
#pragma once

#include "menus/hud/HudElement.h"
#include "menus/hud/MetricCounter.h"

class FeHudMetrics : public HudElement {
public:
    static constexpr int kMaxStack = 4;

    FeHudMetrics(const char* package, int playerNumber);

    void Update(IPlayer* player) override;

    // Puts the counter on top and moves the others down a place.
    void AddCounter(MetricCounter* counter);
    // Takes the counter out and moves those below it up a place.
    void RemoveCounter(MetricCounter* counter);

    bool mNosIsEngaged = false;
    MetricCounter mNosCounter;
    bool mDriftIsEngaged = false;
    MetricCounter mDriftCounter;
    bool mDraftIsEngaged = false;
    MetricCounter mDraftCounter;
    bool mAirIsEngaged = false;
    MetricCounter mAirCounter;
    MetricCounter* mCounterPositions[kMaxStack] = {};
    int mNumVisibleCounters = 0;
    int mPlayerNumber;

private:
    void UpdateCounter(int onTest, int player, bool& engaged, MetricCounter& counter);
    void MoveTo(MetricCounter& counter, const char* format, int place);
};
