// The platform package's mutex: a console OS mutex (recursive) in a fixed buffer.
#pragma once

#include "core/CoreTypes.h"

namespace PlenkSystem {

class Mutex {
public:
    Mutex();
    void Create();
    void Lock();
    void Unlock();
    // The OS mutex needs no teardown.
    void Destroy() {}

private:
    // One reserved word, then the OS mutex.
    u32 mBuf[7];
};
static_assert(sizeof(Mutex) == 28, "platform mutex record");

}  // namespace PlenkSystem
