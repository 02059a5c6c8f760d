// A named repeating timer of the gameplay scripts: each time its interval
// passes it tells the "Gameplay" port with MNotifyTimer.
#pragma once

// Timer names are shorter than this.
constexpr int GTIMER_MAX_NAME_LEN = 20;

// A timer as the gameplay save keeps it. The save block lays it out byte by
// byte (WriteSavedTimerInfo), never as this host record.
struct SavedTimerInfo {
    float mInterval;
    bool mRunning;
    float mElapsed;
    char mName[GTIMER_MAX_NAME_LEN];
};

// A saved timer's bytes: interval, running flag and three zero bytes,
// elapsed time (floats most significant byte first), then the name.
constexpr unsigned int kSavedTimerInfoBytes = 32;
void WriteSavedTimerInfo(const SavedTimerInfo& info, unsigned char* out);
// The name read back is cut at 19 characters: the saved one need not end.
void ReadSavedTimerInfo(const unsigned char* in, SavedTimerInfo& info);

class GEventTimer {
public:
    // The characters of a name the timer keeps.
    static constexpr int kMaxStoredNameChars = 18;

    GEventTimer() { Reset(); }
    // A one-second interval, stopped, no name.
    void Reset();
    // From zero, running.
    void Start();
    // Not running, back to zero.
    void Stop();
    // A new interval restarts the count from zero.
    void SetInterval(float interval);
    // Keeps the first 18 characters.
    void SetName(const char* name);
    // The hash a timer set to that name keeps: that of the name as stored,
    // so a longer name still finds its own timer.
    static unsigned int StoredNameHash(const char* name);
    // Counts while running; each interval reached is told and taken off,
    // at most once an update.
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
