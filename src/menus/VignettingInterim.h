// The vignette overlay's screen, as the screens that take it down for a
// while see it.
// Interim: the overlay screen is not built; one instance stands for it and
// counts how often it was set up again.
#pragma once

class Vignetting {
public:
    static Vignetting* Get()
    {
        static Vignetting sInstance;
        return &sInstance;
    }
    void Setup() { ++mSetups; }
    int mSetups = 0;
};
