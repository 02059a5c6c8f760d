// The registry's system calls: allocator, start-up, the lock, subscribing
// images and key generation.
#include <cstdio>

#include "audio/trel/TrelState.h"
#include "core/qx/QxAllocator.h"
#include "host/os/OSReport.h"
#include "host/os/OSThread.h"

namespace Trel {

// Holds the registry's global state and brings system images into use. SetAllocator has to come
// before Init, and images are subscribed after it, since Init empties the system list. Subscribing
// rewrites an image in place, turning name offsets into pointers and giving entries fresh keys,
// then links it into gSystems, where handles are resolved. A single mutex, reached through
// MutexHandle, guards the locking forms.
CListDStack gSystems;
int16_t gUniqueKeyId = 0;
Qx::Allocator::ICoreAllocator* gpCoreAllocator = nullptr;
bool gIsAllocSet = false;
bool gIsInited = false;

namespace {
// The mutex is ready before first use, so the audio core may lock it even
// before the registry starts.
struct Mutex {
    Mutex() { OSInitMutex(&handle); }
    OSMutex handle;
};
OSMutex& MutexHandle()
{
    // Built on the first call, so static constructors in other files may lock whatever order they
    // run in.
    static Mutex sMutex;
    return sMutex.handle;
}
}  // namespace

int16_t GenerateUniqueKeyId()
{
    // Worked out in 32 bits so the step past 32767 can be seen. Keys run from 1 to 32767 and start
    // over at 1; 0, the reset value, is never handed out.
    int32_t next = gUniqueKeyId + 1;
    if (next > 32767) next = 1;  // the 16-bit key would turn negative
    gUniqueKeyId = static_cast<int16_t>(next);
    return gUniqueKeyId;
}

Result System::SetAllocator(Qx::Allocator::ICoreAllocator* allocator)
{
    if (gIsInited) return RESULT_ERR_ILLEGALOP;
    gpCoreAllocator = allocator;
    gIsAllocSet = true;
    return RESULT_OK;
}

Result System::Init()
{
    MutexHandle();
    gSystems.phead = nullptr;
    gIsInited = true;
    return RESULT_OK;
}

Result System::Lock()
{
    OSLockMutex(&MutexHandle());
    return RESULT_OK;
}

Result System::Unlock()
{
    OSUnlockMutex(&MutexHandle());
    return RESULT_OK;
}

bool System::IsLocked()
{
    OSMutex& m = MutexHandle();
    // Only the calling thread can make itself the owner, so the comparison holds for the caller
    // even though the mutex is read without being locked.
    return m.thread != nullptr && m.thread == OSGetCurrentThread() && m.count > 0;
}

Result System::Subscribe(void* image)
{
    ScopedLock lock;
    auto* desc = static_cast<TrelDef::SystemDesc*>(image);
    const uintptr_t base = reinterpret_cast<uintptr_t>(image);
    // The tables follow the header without gaps: with 3 functions and 2 classes they start at
    // bytes 40, 76 and 100.
    desc->pFunctionDesc = reinterpret_cast<TrelDef::FunctionDesc*>(desc + 1);
    desc->pClassDesc = desc->pFunctionDesc + desc->numFunctions;
    desc->pGlobalVariableDesc = reinterpret_cast<TrelDef::GlobalVariableDesc*>(desc->pClassDesc + desc->numClasses);
    for (uint32_t i = 0; i < desc->numFunctions; ++i) {
        TrelDef::FunctionDesc& e = desc->pFunctionDesc[i];
        // An offset of 200 in an image at 0x80001000 becomes 0x800010C8. The sum is right only
        // once, so an image must not pass through here twice.
        e.pStringId = reinterpret_cast<const char*>(base + reinterpret_cast<uintptr_t>(e.pStringId));
        e.u.key = GenerateUniqueKeyId();
    }
    for (uint32_t i = 0; i < desc->numClasses; ++i) {
        TrelDef::FunctionDesc& e = desc->pClassDesc[i];
        e.pStringId = reinterpret_cast<const char*>(base + reinterpret_cast<uintptr_t>(e.pStringId));
        e.u.key = GenerateUniqueKeyId();
    }
    for (uint32_t i = 0; i < desc->numGlobalVariables; ++i) {
        TrelDef::GlobalVariableDesc& e = desc->pGlobalVariableDesc[i];
        e.pStringId = reinterpret_cast<const char*>(base + reinterpret_cast<uintptr_t>(e.pStringId));
        e.u.key = GenerateUniqueKeyId();
    }
    // Linked last, when pointers and keys are complete, because handle lookup walks this list.
    gSystems.Push(&desc->linkNode);
    return RESULT_OK;
}

Result System::Subscribe(void* image, uint32_t size, const char* name)
{
    const char* why = nullptr;
    bool good = TrelDef::CheckSystemImage(image, size, &why);
    if (good) {
        ScopedLock lock;
        // The link node is part of the image, so its address identifies the image; pushing it
        // again would corrupt the list.
        for (CListDNode* n = gSystems.phead; n; n = n->pnext)
            if (n == &static_cast<TrelDef::SystemDesc*>(image)->linkNode) good = false, why = "already subscribed";
    }
    if (!good) {
        OSReport("%s: sound system description refused: %s\n", name ? name : "(unnamed)", why);
        return RESULT_ERR_ILLEGALOP;
    }
    return Subscribe(image);
}

void* System::AllocFast(uint32_t size, uint32_t flags)
{
    // Without an allocator the result is null, which CreateInstanceFast reports as RESULT_ERR_MEM.
    return gpCoreAllocator ? gpCoreAllocator->Alloc(size, "TrelAlloc", flags) : nullptr;
}

void* System::Alloc(uint32_t size)
{
    ScopedLock lock;
    return AllocFast(size, 0);
}

Result System::FreeFast(void* p)
{
    if (p && gpCoreAllocator) gpCoreAllocator->Free(p, 0);
    return RESULT_OK;
}

Result System::Free(void* p)
{
    ScopedLock lock;
    return FreeFast(p);
}

void System::HostReset()
{
    ScopedLock lock;
    // The images are only forgotten, neither freed nor changed back, and the mutex stays usable.
    gSystems.phead = nullptr;
    gUniqueKeyId = 0;
    gpCoreAllocator = nullptr;
    gIsAllocSet = false;
    gIsInited = false;
}

}  // namespace Trel
