// A moment of one of the game's clocks, kept in OS ticks; 0 means unset.
// The main loop owns the clocks (real and world time); input and other
// services store and compare these moments.
#pragma once

#include "host/os/OSTypes.h"

struct Timer {
    s64 mOSTime = 0;

    bool IsSet() const { return mOSTime != 0; }
    void Unset() { mOSTime = 0; }
    float GetSeconds() const;  // ticks / (bus clock / 4)
};
