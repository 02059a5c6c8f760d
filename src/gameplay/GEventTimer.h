// A named repeating timer of the gameplay scripts: each time its interval
// passes it tells the "Gameplay" port with MNotifyTimer.
#pragma once

// Timer names are shorter than this.
constexpr int GTIMER_MAX_NAME_LEN = 20;

// A timer as the career save keeps it.
struct SavedTimerInfo {
    float mInterval;
    bool mRunning;
    float mElapsed;
    char mName[GTIMER_MAX_NAME_LEN];
};

class GEventTimer {
public:
    GEventTimer() { Reset(); }
    // Stopped, no interval, no name.
    void Reset();
    // From zero, running.
    void Start();
    // Not running, back to zero.
    void Stop();
    // A new interval restarts the count from zero.
    void SetInterval(float interval);
    void SetName(const char* name);
    // Counts while running; each interval reached is told and taken off.
    void Update(float dt);
    void Serialize(SavedTimerInfo* info) const;
    // The saved timer, its name hash made again from its name.
    void Deserialize(const SavedTimerInfo* info);

    float mInterval;
    bool mRunning;
    float mElapsed;
    unsigned int mNameHash;
    char mName[GTIMER_MAX_NAME_LEN];
};
