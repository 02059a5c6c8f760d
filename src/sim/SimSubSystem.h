// Named simulation sub-systems: static registration records whose start and
// shutdown functions the kernel calls by name when a race begins and ends.
#pragma once

#include "core/hash/UCrc32.h"

namespace Sim {

class SubSystem {
public:
    typedef void (*Function)();

    // Pushes the record at the head of the registered list (static records only).
    SubSystem(const char* name, Function init, Function restore);
    SubSystem(const SubSystem&) = delete;
    SubSystem& operator=(const SubSystem&) = delete;

    // Calls the start (shutdown) function of the first registered record with
    // that name key that has one; nothing when none does.
    static void Init(UCrc32 name);
    static void Shutdown(UCrc32 name);

    Function mInit;
    Function mRestore;
    SubSystem* mNext;
    UCrc32 mSig;
    const char* mName;

    static constinit inline SubSystem* mHead = nullptr;
};

}  // namespace Sim
