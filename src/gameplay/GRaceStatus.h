// The current race's status.
// Interim: whether the race is a drag race, each racer's finish reason, how
// many racers still race and the race's parameters.
#pragma once

class ISimable;
class GRaceParameters;

// Bit sets: a racer has a reason when all of its bits are set.
enum FinishReason {
    kFinishReason_Completed = 0x1,
    kFinishReason_CrossedFinish = 0x3,
    kFinishReason_Totaled = 0x15,
    kFinishReason_EngineBlown = 0x85,
};

class GRacerInfo {
public:
    bool IsFinishReason(FinishReason mask) const { return (mFinishReason & mask) == static_cast<int>(mask); }

    ISimable* mIsimable = nullptr;
    int mFinishReason = 0;
};

class GRaceStatus {
public:
    static constexpr int kMaxRacers = 8;
    static inline GRaceStatus* fObj = nullptr;  // the race status, null outside a race

    // Whether the current race is a drag race (false without a race status).
    static bool IsDragRace() { return fObj != nullptr && fObj->mIsDragRace; }
    // Racers not yet finished (0 without a race status).
    static int GetNumStillRacing() { return fObj != nullptr ? fObj->mNumStillRacing : 0; }

    // The racer driving that car, null for a car that is not a racer.
    GRacerInfo* GetRacerInfo(ISimable* simable)
    {
        for (int i = 0; i < mRacerCount && i < kMaxRacers; ++i) {
            if (simable != nullptr && mRacerInfo[i].mIsimable == simable) return &mRacerInfo[i];
        }
        return nullptr;
    }

    bool mIsDragRace = false;
    int mRacerCount = 0;
    GRacerInfo mRacerInfo[kMaxRacers];
    int mNumStillRacing = 0;
    GRaceParameters* mRaceParms = nullptr;
};
