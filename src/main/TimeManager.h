// Game clocks kept in OS ticks: real time and world time.
// Interim: the timers are plain values that the frame loop sets from the OS time base.
#pragma once

#include "host/os/OSTypes.h"

struct Timer {
    s64 mOSTime = 0;

    bool IsSet() const { return mOSTime != 0; }
    void Unset() { mOSTime = 0; }
    float GetSeconds() const;  // ticks / (bus clock / 4)
};

struct TimeManager {
    static inline Timer RealTimer;   // real time, advanced once per frame
    static inline Timer WorldTimer;  // world time
};
