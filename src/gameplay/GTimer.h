// A stopwatch on simulation time: it stands still while the simulation does.
#pragma once

class GTimer {
public:
    GTimer() { Reset(0.0f); }

    // The reading: the total so far, plus the running stretch.
    float GetTime() const;
    // Runs on from the current reading.
    void Start();
    // Freezes the reading.
    void Stop();
    // Reading t; a running timer keeps running from there.
    void Reset(float t);
    // Stopped at reading t.
    void SetTime(float t);
    // Moves the start by t: a running timer reads t less (a penalty p is
    // AddTime(-p)); a stopped one reads the same.
    void AddTime(float t) { mStartTime += t; }
    bool IsRunning() const { return mRunning; }

    float mStartTime = 0.0f;
    float mTotalTime = 0.0f;
    bool mRunning = false;
};
