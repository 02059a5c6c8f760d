// Hooks on the internal memory's storage calls for the kill tests: one
// counts the calls a save makes, the other kills the process at the k-th.
#pragma once

#include <signal.h>

#include "host/nand/NAND.h"

namespace savelib_test {

inline int sStorageCallsLeft = 0;
inline int sStorageCallsMade = 0;

inline void KillAtStorageCall(NANDHostCall)
{
    if (--sStorageCallsLeft == 0) raise(SIGKILL);
}

inline void CountStorageCall(NANDHostCall) { ++sStorageCallsMade; }

}  // namespace savelib_test
