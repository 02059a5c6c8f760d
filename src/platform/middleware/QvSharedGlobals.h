// The middleware's registry of OS-wide globals: one manager, reference
// counted, brought up at static initialisation.
#pragma once

#include "core/thread/Mutex.h"

namespace qv {
namespace shared_globals {

// A registered global: an intrusive doubly linked list node.
struct OSGlobalNode {
    OSGlobalNode* mpPrev;
    OSGlobalNode* mpNext;
};

struct OSGlobalManager {
    OSGlobalManager();
    OSGlobalNode mOSGlobalList;  // linked to itself when empty
    unsigned long mRefCount;
    Qx::Thread::Mutex mcsLock;
};

extern OSGlobalManager* gpOSGlobalManager;  // null while the system is down
extern unsigned long gOSGlobalRefs;

// Constructs the manager on first use, publishes it and adds a reference.
bool InitOSGlobalSystem();
// Drops a reference; the last one takes the manager's publication down.
void ShutdownOSGlobalSystem();

}  // namespace shared_globals
}  // namespace qv
