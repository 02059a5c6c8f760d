// The minimum display time of a progress message, counted in the game's
// elapsed milliseconds.
#pragma once

namespace Plenkmc {

class MessageTimer {
public:
    // Starts the timer for `seconds`, or the default delay when 0.
    void Set(unsigned seconds);
    // True when not running; a running timer stops once more than its time has passed.
    bool IsExpired();

    bool mIsActive = false;
    unsigned mNumTicksElapsed = 0;
    unsigned mNumTicksToExpire = 0;
    unsigned mNumSecondsDefaultDelay = 0;
};

}  // namespace Plenkmc
