// The control-interface registry's global lock, which the audio core's
// system lock becomes after System::VectorToTrelMutex.
// Interim: only the lock, a recursive one, until the registry is built.
#pragma once

namespace Trel {

class System {
public:
    static void Lock();
    static void Unlock();
    // Whether the calling thread holds the lock.
    static bool IsLocked();
};

}  // namespace Trel
