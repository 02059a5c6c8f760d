// The registry's state and the helpers its operations share.
#pragma once

#include "audio/trel/TrelDef.h"

namespace Trel {

extern CListDStack gSystems;
extern int16_t gUniqueKeyId;
extern Qx::Allocator::ICoreAllocator* gpCoreAllocator;
extern bool gIsAllocSet;
extern bool gIsInited;

int16_t GenerateUniqueKeyId();
// RESULT_OK, or why the handle cannot be used (a stale one is reset).
// `keyOffset` is where the entry's crc and key lie in its record.
Result ValidHandle(InterfaceHandleData* handle, uint32_t keyOffset);
inline Result ValidHandle(FunctionHandle* h) { return ValidHandle(h, offsetof(TrelDef::FunctionDesc, u)); }
inline Result ValidHandle(ClassHandle* h) { return ValidHandle(h, offsetof(TrelDef::FunctionDesc, u)); }
inline Result ValidHandle(GlobalVariableHandle* h) { return ValidHandle(h, offsetof(TrelDef::GlobalVariableDesc, u)); }

// Holds the registry lock for a scope.
struct ScopedLock {
    ScopedLock() { System::Lock(); }
    ~ScopedLock() { System::Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
};

template <typename Client>
Client* ClientOf(CListDNode* node)
{
    return reinterpret_cast<Client*>(node);
}

}  // namespace Trel
