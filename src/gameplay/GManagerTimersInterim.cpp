// The gameplay manager's named script timers (interim; see GManagerTimersInterim.h).
#include "gameplay/GManagerTimersInterim.h"

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"

namespace GManagerTimers {

namespace {
GEventTimer sTimers[kNumTimers];
}

// The index must be from 0 to kNumTimers - 1.
GEventTimer& Timer(int index) { return sTimers[index]; }

bool SetTimer(const char* name, float interval)
{
    bAssertMsg(name != nullptr && bStrLen(name) < kMaxNameLength, "GStrLen( name ) < GTIMER_MAX_NAME_LEN");
    const unsigned int hash = bStringHash(name);
    GEventTimer* chosen = nullptr;
    // This search ignores mRunning, so a stopped timer still bearing the name is taken again
    // before another slot is renamed. Without it, one name could occupy two slots.
    for (GEventTimer& timer : sTimers)
        if (timer.mNameHash == hash) {
            chosen = &timer;
            break;
        }
    if (chosen == nullptr) {
        for (GEventTimer& timer : sTimers)
            if (!timer.mRunning) {
                chosen = &timer;
                chosen->SetName(name);
                break;
            }
    }
    if (chosen == nullptr) {
        bAssertMsg(false, "false");
        return false;
    }
    // A timer found by name may still be running, so it is stopped before its interval changes.
    chosen->Stop();
    chosen->SetInterval(interval);
    chosen->Start();
    return true;
}

void KillTimer(const char* name)
{
    if (name == nullptr) return;
    const unsigned int hash = bStringHash(name);
    for (GEventTimer& timer : sTimers)
        if (timer.mNameHash == hash) {
            // The slot is not renamed here; once it is not running, SetTimer may give it to
            // another name.
            timer.Stop();
            return;
        }
}

}  // namespace GManagerTimers
