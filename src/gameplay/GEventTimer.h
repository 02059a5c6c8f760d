// A named repeating timer of the gameplay scripts: each time its interval
// passes it tells the "Gameplay" port with MNotifyTimer.
// Interim: the timer alone, until the gameplay objects that own timers exist.
#pragma once

// A timer as the career save keeps it.
struct SavedTimerInfo {
    float mInterval;
    float mElapsed;
    unsigned int mNameHash;
    bool mRunning;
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
    void Deserialize(const SavedTimerInfo* info);

    float mInterval;
    bool mRunning;
    float mElapsed;
    unsigned int mNameHash;
    char mName[20];
};
