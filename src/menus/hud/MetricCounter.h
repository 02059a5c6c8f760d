// One stunt counter of the metrics stack: it counts the style points of each
// continuous run of its stunt (nitrous, drift, draft or air) in a ring of
// five run slots, shows the run on display, and queues runs that start
// while an earlier one is still on screen.
#pragma once

class FEImage;
class FEObject;
class FEString;

class MetricCounter {
public:
    static constexpr int kNumSlots = 5;
    // Drift-challenge points per increment sound.
    static constexpr int kPointsPerSound = 40;

    MetricCounter(const char* package, const char* name, int playerNum, bool chainable);
    MetricCounter(const MetricCounter&) = delete;
    MetricCounter& operator=(const MetricCounter&) = delete;

    // The tracker's total of this counter's kind; false when there is none.
    bool GetValue(int& out) const;
    // A run starts; true when the counter has just come on screen.
    bool Start();
    // The newest run ends.
    void Stop();
    // Counts the active runs; false when the counter has just left the screen.
    bool Update();
    void UpdateDisplay();
    void DisplayChaining();
    float GetDistance() const { return static_cast<float>(mDistance[mCurrentCounter]); }
    void ResetDistance(int slot);
    unsigned int GetMoverHash() const { return mCounterHudMoverHash; }

    const char* mPkg_name;
    int mPlayerNum;
    bool mIsChainable;
    bool mIsCounterActive[kNumSlots] = {};
    bool mIsCounterVisible = false;
    const char* mUnitStr = nullptr;
    unsigned int mCounterTypeHash;
    unsigned int mCounterHudMoverHash;
    FEObject* mCounterHudDisplay = nullptr;
    FEString* mCounterValue = nullptr;
    FEString* mCounterValueShadow = nullptr;
    FEString* mCounterUnitTxt = nullptr;
    FEImage* mChainingImage = nullptr;
    int mChainingNum = -1;
    int mCurrentCounter = 0;
    int mNumCounterPending = 0;
    int mAudioDriftPoint = 0;
    int mLastDistance[kNumSlots] = {};
    int mDistance[kNumSlots] = {};

private:
    static int Ring(int slot) { return slot % kNumSlots; }
    // Slot's totals cleared, marked counting from the tracker's total now.
    void BeginRun(int slot);
    bool IsDriftChallengeDrift() const;
};
